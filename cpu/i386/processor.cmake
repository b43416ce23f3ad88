# The processor's description (only the Debian name so far).
set(processor_debian_architecture i386)
