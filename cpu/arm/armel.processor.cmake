# The 32-bit ARM processor, soft float (Debian's armel): ARMv5TE, no
# floating-point unit, built in ARM state. A variant of the hard-float
# processor of this folder: the same files, instructions, frame records,
# faults and kernel, so its description is that one's (processor.cmake),
# with what differs set after it.
include(${CMAKE_CURRENT_LIST_DIR}/processor.cmake)
set(processor_matches "^(armel|armv5tel)$")
set(processor_gnu_triple arm-linux-gnueabi)
set(processor_debian_architecture armel)
set(processor_debian_cross_packages
    "libc6-dev-armel-cross;libgcc-12-dev-armel-cross;libstdc++-12-dev-armel-cross;binutils-arm-linux-gnueabi")
set(processor_addr2line arm-linux-gnueabi-addr2line)
# Debian's baseline of the processor, with floating point in software, in
# ARM state with the hard-float processor's frame records (see
# processor.cmake).
set(processor_compile_options "-march=armv5te;-mfloat-abi=soft;-marm;-meabi;gnu")
# Linked by Debian's own arm-linux-gnueabi-ld.
set(processor_cross_link_options "")
