# The one list of processors. Each name is a folder cpu/<name>/ whose
# processor.cmake describes it, or a variant described in its twin's folder
# by cpu/<twin>/<name>.processor.cmake (see cpu/description.cmake); a new
# processor is its folder, or a variant's description, and its name here.
set(tyrymbum_processors x86_64 i386 aarch64 riscv64 arm armel ppc64le s390x)
