@echo off
rem Starts the game on a console that shows code page 866, gives the console
rem back its earlier code page, and ends with the game's exit status.
setlocal
set "previous="
for /f "tokens=2 delims=:" %%p in ('chcp') do set "previous=%%p"
if defined previous set "previous=%previous: =%"
if defined previous set "previous=%previous:.=%"
chcp 866 > nul 2>&1
"%~dp0tyrymbum.exe"
set "status=%errorlevel%"
if defined previous chcp %previous% > nul 2>&1
exit /b %status%
