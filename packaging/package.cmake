# Makes the packages of a build from what cpack installed into its staging
# tree (run by cpack, as the script of its External generator): on Linux the
# Debian package, its debug-symbol package and the portable archive, on
# Windows the zip. The same commit gives the same bytes wherever and
# whenever it is packaged: every file's time is the last commit's
# (SOURCE_DATE_EPOCH when it is set), owners and modes are fixed, and
# archive members stand in sorted order.

set(staging ${CPACK_TEMPORARY_DIRECTORY})
# The generator writes a description of the package, as JSON, where the
# first product belongs (packaging/cpack.cmake names it so); the first
# product takes its place, and the package folder gets the products alone.
set(first_product ${CPACK_TEMPORARY_PACKAGE_FILE_NAME})
get_filename_component(first_name ${first_product} NAME)
if(NOT first_name STREQUAL CPACK_TYRYMBUM_FIRST_PRODUCT)
  message(FATAL_ERROR "the first product is ${CPACK_TYRYMBUM_FIRST_PRODUCT}, not ${first_name}")
endif()
set(work ${CPACK_TOPLEVEL_DIRECTORY}/tyrymbum-package)
set(source ${CPACK_TYRYMBUM_SOURCE_DIR})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}: ${status}\n${error}")
  endif()
endfunction()

# The time every packaged file carries: SOURCE_DATE_EPOCH, else the last
# commit's time, else (a source tree without its history) the date of the
# changelog's latest entry.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  # (Whoever packages the tree, also a user who does not own the clone.)
  execute_process(COMMAND git -c safe.directory=* -C ${source} log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(STRINGS ${source}/packaging/changelog.Debian trailer REGEX "^ -- ")
    list(GET trailer 0 trailer)
    string(REGEX REPLACE "^.*>  " "" date "${trailer}")
    execute_process(COMMAND date -d "${date}" +%s OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "no time for the packaged files (SOURCE_DATE_EPOCH: '${epoch}')")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
set(ENV{TZ} UTC)

# Every file and directory below `root`: modes as a package has them, and
# the one time.
function(settle root)
  run(find ${root} -type d -exec chmod 0755 {} +)
  run(find ${root} -type f ! -perm /0100 -exec chmod 0644 {} +)
  run(find ${root} -type f -perm /0100 -exec chmod 0755 {} +)
  run(find ${root} -exec touch -h -d @${epoch} {} +)
endfunction()

# A text for Windows: CR LF line ends.
function(windows_text from to)
  file(READ ${from} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${to} "${text}")
endfunction()

if(CPACK_TYRYMBUM_FORMAT STREQUAL "zip")
  # One folder of the zip's own name, with the game, the command file that
  # starts it, the readme that says so, and the licence.
  set(name ${CPACK_PACKAGE_FILE_NAME})
  file(COPY ${staging}/ DESTINATION ${work}/${name})
  windows_text(${source}/packaging/README.txt ${work}/${name}/README.txt)
  windows_text(${source}/LICENSE ${work}/${name}/LICENSE.txt)
  settle(${work}/${name})
  file(GLOB_RECURSE members RELATIVE ${work} ${work}/${name}/*)
  list(SORT members)
  list(JOIN members "\n" listing)
  file(WRITE ${work}/members "${listing}\n")
  # (A new file where the generator's JSON was, which it still holds open.)
  set(zip ${first_product})
  file(REMOVE ${zip})
  # -X: no owners nor extra times; -D: no directory entries. (No shell:
  # every path is one argument, whatever it holds.)
  execute_process(COMMAND zip -q -X -D -9 ${zip} -@ INPUT_FILE ${work}/members
    WORKING_DIRECTORY ${work} RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "zip ${zip}: ${status}\n${error}")
  endif()
  set(CPACK_EXTERNAL_BUILT_PACKAGES)
  return()
endif()

# Debian: the binary package and the debug-symbol package beside it, the way
# Debian's own tools make them. Each ELF file is stripped, and its debug
# information goes to usr/lib/debug/.build-id/, where debuggers and addr2line
# find it by the build ID.
set(name ${CPACK_PACKAGE_NAME})
set(version ${CPACK_DEBIAN_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
# The build tree's processor, never the host's.
set(architecture ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
if(NOT architecture)
  message(FATAL_ERROR "the build names no Debian architecture for its processor")
endif()
set(main ${work}/${name})
set(debug ${work}/${name}-dbgsym)
file(COPY ${staging}/ DESTINATION ${main})
file(MAKE_DIRECTORY ${debug}/usr/share/doc)
# The debug package's documents are the game's: Debian links them.
file(CREATE_LINK ${name} ${debug}/usr/share/doc/${name}-dbgsym SYMBOLIC)

file(GLOB_RECURSE files LIST_DIRECTORIES false ${main}/*)
set(build_ids)
set(needs_c_library OFF)
set(c_library_version 0)
foreach(file IN LISTS files)
  if(IS_SYMLINK ${file})
    continue()
  endif()
  file(READ ${file} magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  # What its dynamic link needs: the C library alone, at the newest symbol
  # version it takes (a static program needs nothing).
  execute_process(COMMAND ${CPACK_TYRYMBUM_READELF} -d -V ${file} OUTPUT_VARIABLE dynamic)
  string(REGEX MATCHALL "\\(NEEDED\\)[^[\n]*\\[[^]\n]+\\]" needed "${dynamic}")
  foreach(library IN LISTS needed)
    string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" library "${library}")
    if(NOT library MATCHES "^(libc\\.so\\.6|ld-linux.*\\.so\\.[0-9]+)$")
      message(FATAL_ERROR "${file} needs ${library}: no Debian package is known for it")
    endif()
    set(needs_c_library ON)
  endforeach()
  # How the portable archive's readme describes the console.
  if(file MATCHES "/games/tyrymbum$")
    if(needed)
      set(console_linking "dynamic")
    else()
      set(console_linking "static")
    endif()
  endif()
  string(REGEX MATCHALL "Name: GLIBC_[0-9.]+" versions "${dynamic}")
  foreach(glibc IN LISTS versions)
    string(REPLACE "Name: GLIBC_" "" glibc "${glibc}")
    if(glibc VERSION_GREATER c_library_version)
      set(c_library_version ${glibc})
    endif()
  endforeach()
  execute_process(COMMAND ${CPACK_TYRYMBUM_READELF} -n ${file} OUTPUT_VARIABLE notes)
  if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "${file} has no build ID to find its debug information by")
  endif()
  set(directory ${debug}/usr/lib/debug/.build-id/${CMAKE_MATCH_1})
  file(MAKE_DIRECTORY ${directory})
  run(${CPACK_TYRYMBUM_OBJCOPY} --only-keep-debug --compress-debug-sections ${file}
      ${directory}/${CMAKE_MATCH_2}.debug)
  file(CHMOD ${directory}/${CMAKE_MATCH_2}.debug PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ
       WORLD_READ)
  run(${CPACK_TYRYMBUM_STRIP} --remove-section=.comment --remove-section=.note --strip-unneeded
      ${file})
  list(APPEND build_ids ${CMAKE_MATCH_1}${CMAKE_MATCH_2})
endforeach()
list(JOIN build_ids " " build_ids)
set(depends "")
if(needs_c_library)
  set(depends "Depends: libc6 (>= ${c_library_version})\n")
endif()

# The control files of one package: md5sums of its files, relative to its
# root and sorted, and its control with the installed size as dpkg counts it.
function(control root fields)
  file(GLOB_RECURSE files LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  list(SORT files)
  set(sums "")
  set(size 0)
  foreach(file IN LISTS files)
    math(EXPR size "${size} + 1")
    if(IS_SYMLINK ${root}/${file} OR IS_DIRECTORY ${root}/${file})
      continue()
    endif()
    file(MD5 ${root}/${file} sum)
    string(APPEND sums "${sum}  ${file}\n")
    file(SIZE ${root}/${file} bytes)
    math(EXPR size "${size} + (${bytes} + 1023) / 1024 - 1")
  endforeach()
  file(MAKE_DIRECTORY ${root}/DEBIAN)
  file(WRITE ${root}/DEBIAN/md5sums "${sums}")
  string(REPLACE "@SIZE@" "${size}" fields "${fields}")
  file(WRITE ${root}/DEBIAN/control "${fields}")
  settle(${root})
endfunction()

# The long description, each line with the blank that continues a field.
string(REPLACE "\n" "\n " description "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
control(${main} "Package: ${name}
Version: ${version}
Architecture: ${architecture}
Maintainer: ${CPACK_DEBIAN_PACKAGE_MAINTAINER}
Installed-Size: @SIZE@
${depends}Section: ${CPACK_DEBIAN_PACKAGE_SECTION}
Priority: ${CPACK_DEBIAN_PACKAGE_PRIORITY}
Description: ${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
 ${description}
")
control(${debug} "Package: ${name}-dbgsym
Source: ${name}
Version: ${version}
Auto-Built-Package: debug-symbols
Architecture: ${architecture}
Maintainer: ${CPACK_DEBIAN_PACKAGE_MAINTAINER}
Installed-Size: @SIZE@
Depends: ${name} (= ${version})
Section: debug
Priority: optional
Description: debug symbols for ${name}
Build-Ids: ${build_ids}
")

# (The generator still holds the JSON open, and writes it at its end: the
# product is a new file in its place, and the JSON goes with the old one.)
set(deb ${first_product})
file(REMOVE ${deb})
set(ddeb ${CPACK_TOPLEVEL_DIRECTORY}/${name}-dbgsym_${version}_${architecture}.ddeb)
# dpkg-deb sorts the members and dates them and the archive by
# SOURCE_DATE_EPOCH.
run(dpkg-deb --root-owner-group -Zxz --build ${main} ${deb})
run(dpkg-deb --root-owner-group -Zxz --build ${debug} ${ddeb})

# The portable archive: one folder of its own name with the console, the
# game where the console finds it, the manual pages, a readme that says how
# to start it and the licence, all as the package has them. Members sorted,
# owned by root, dated by the one time.
set(portable tyrymbum-${CPACK_PACKAGE_VERSION}-beta-linux-${CPACK_TYRYMBUM_PROCESSOR})
set(folder ${work}/portable/${portable})
file(MAKE_DIRECTORY ${folder}/share)
file(COPY ${main}/usr/games ${main}/usr/lib DESTINATION ${folder})
file(COPY ${main}/usr/share/man DESTINATION ${folder}/share)
if(console_linking STREQUAL "static")
  set(console_ru "Консоль — статическая программа: ей не нужна никакая библиотека.")
  set(console_en "The console is a static program: it needs no library.")
else()
  set(console_ru "Консоли нужна библиотека C GNU (glibc) версии ${c_library_version} или новее.")
  set(console_en "The console needs the GNU C library (glibc) ${c_library_version} or newer.")
endif()
configure_file(${source}/packaging/README.linux.txt ${folder}/README.txt @ONLY)
file(COPY ${source}/LICENSE DESTINATION ${folder})
settle(${work}/portable)
set(archive ${CPACK_TOPLEVEL_DIRECTORY}/${portable}.tar.gz)
# (tar into gzip with no shell between: every path is one argument.)
execute_process(
  COMMAND tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner --mtime=@${epoch}
          -cf - ${portable}
  COMMAND gzip -9 -n
  WORKING_DIRECTORY ${work}/portable OUTPUT_FILE ${archive}
  RESULTS_VARIABLE statuses ERROR_VARIABLE error)
if(NOT statuses STREQUAL "0;0")
  message(FATAL_ERROR "tar | gzip ${archive}: ${statuses}\n${error}")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES ${ddeb} ${archive})
