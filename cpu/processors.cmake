# The one list of processors. Each name is a folder cpu/<name>/ whose
# processor.cmake describes it (see cpu/description.cmake); a new processor
# is its folder and its name here.
set(tyrymbum_processors x86_64 i386 aarch64 riscv64 arm armel ppc64le s390x)
