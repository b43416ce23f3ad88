# What the Linux files add to the platform layer, once the processor and its
# pair file are chosen (included by platform/CMakeLists.txt).
if(EXISTS ${processor_dir}/linux_entry.cpp AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  # The Linux game has no C library: its own entry and system calls (the
  # pair's linux_entry.cpp and linux_calls.hpp, in its kernel's layouts,
  # linux_signals.hpp), and the block copies the compiler may call
  # (platform/memory.cpp).
  if(NOT EXISTS ${processor_dir}/linux_calls.hpp)
    message(FATAL_ERROR "${processor_shown_folder}/linux_entry.cpp is there, so the game has no "
                        "C library on ${processor}: write ${processor_shown_folder}/linux_calls.hpp "
                        "too "
                        "(see os/linux/pair.hpp)")
  endif()
  set(linux_kernel_sources ../os/linux/entry.cpp ../os/linux/kernel.cpp memory.cpp
      ${processor_folder}/linux_entry.cpp)
  list(APPEND os_sources ${linux_kernel_sources})
  # The pair's folder comes first on the include path, so that a
  # linux_signals.hpp of its own is found before the generic one.
  set(linux_pair_directory ${processor_dir} ${PROJECT_SOURCE_DIR}/os/linux/generic)
else()
  # The same calls through the C library: a sanitized build (whose run-time
  # needs the C library), or a processor whose pair has no entry of its own
  # yet.
  set(linux_kernel_sources ../os/linux/libc_start.cpp ../os/linux/libc_kernel.cpp)
  list(APPEND os_sources ${linux_kernel_sources})
endif()
