# Shared by the scripts that build for Windows on Debian 12 (sourced, not run):
# the mingw-w64 cross settings, beside Debian's source packages and the
# machine's own packages (scripts/lib/debsource.sh).

triple=x86_64-w64-mingw32
windows_cache="${XDG_CACHE_HOME:-$HOME/.cache}/tavuro-windows"
source "$(dirname "${BASH_SOURCE[0]}")/debsource.sh"

cross_cc="$triple-gcc-posix"
cross_cxx="$triple-g++-posix"

# write_toolchain FILE PREFIX... : a CMake toolchain file for mingw-w64 that
# looks for libraries only in the given prefixes and mingw's own.
write_toolchain() {
  local file=$1; shift
  cat > "$file" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER $cross_cc)
set(CMAKE_CXX_COMPILER $cross_cxx)
set(CMAKE_RC_COMPILER $triple-windres)
set(CMAKE_FIND_ROOT_PATH $* /usr/$triple)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN
}

# What CMake links every Windows program and DLL with unless told otherwise.
windows_default_libs="-lkernel32 -luser32 -lgdi32 -lwinspool -lshell32 -lole32 -loleaut32 -luuid -lcomdlg32 -ladvapi32"

# The folders of mingw-w64's own runtime DLLs (libstdc++, libgcc, winpthread).
mingw_runtime_dirs=("/usr/lib/gcc/$triple/12-posix" "/usr/$triple/lib")
