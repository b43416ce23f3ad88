@echo off
rem Starts the game on a console that shows code page 866, gives the console
rem back its earlier code page, and ends with the game's exit status.
rem Started from Explorer (cmd /c with this file's name), whose window closes
rem when the file ends, it keeps the window until a key is pressed, so that
rem an ending or an error can be read; typed into an open console, it ends
rem at once. The line that says so is in code page 866, as the console
rem shows it then.
setlocal
set "previous="
for /f "tokens=2 delims=:" %%p in ('chcp') do set "previous=%%p"
if defined previous set "previous=%previous: =%"
if defined previous set "previous=%previous:.=%"
set "explorer="
set "line=%cmdcmdline%"
if not defined line goto started
set "line=%line:"=%"
call set "rest=%%line:%~nx0=%%"
if /i "%line:/c =%"=="%line%" goto started
if /i "%rest%"=="%line%" goto started
set "explorer=yes"
:started
chcp 866 > nul 2>&1
"%~dp0tyrymbum.exe"
set "status=%errorlevel%"
if not defined explorer goto done
echo.
echo Нажмите любую клавишу, чтобы закрыть окно.
pause > nul
:done
if defined previous chcp %previous% > nul 2>&1
exit /b %status%
