# The pair of 64-bit Windows and this processor: the calling convention of
# 64-bit Windows is its own, so the pair file has the start-up trampoline and
# caller_position in place of x86_64.cpp's, and the image's unwind tables
# give the way back from each routine in place of the frame records.
set(pair_sources windows.cpp windows_unwind.cpp)
set(pair_takes_processor_sources OFF)
set(pair_walks_frame_records OFF)
# The processor as Windows names it, in the zip's name.
set(pair_package_name x64)
# The mingw-w64 toolchain's triple (cmake/windows-cross.cmake).
set(pair_mingw_triple x86_64-w64-mingw32)
