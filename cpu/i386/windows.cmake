# The pair of 32-bit Windows and this processor: the pair file and the frame
# records, as the defaults have it; the processor as Windows names it, in the
# zip's name.
set(pair_package_name x86)
# The mingw-w64 toolchain's triple (cmake/windows-cross.cmake).
set(pair_mingw_triple i686-w64-mingw32)
