#!/usr/bin/env bash
# libraries.sh ARCH: cross-compiles the third-party libraries from Debian's source packages, and prints the folder
# that holds their include/, lib/ and licenses/.
set -euo pipefail
source "$(dirname "$0")/common.sh"

arch=${1:?usage: libraries.sh x86|x64}
target=$(triplet "$arch")
flags=(-O2 -w -ffunction-sections)
[ "$arch" = x64 ] || flags+=(-msse2 -mfpmath=sse -mstackrealign)

# cmake_library SOURCE OPTION...
cmake_library() {
    local build=build-$(basename "$1")
    cmake -G Ninja -S "$1" -B "$build" --toolchain "$project_dir/cmake/mingw-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="${flags[*]}" -DCMAKE_CXX_FLAGS="${flags[*]}" \
        -DCMAKE_{C,CXX}_FLAGS_RELEASE=-DNDEBUG -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
        -DBUILD_SHARED_LIBS=OFF "${@:2}"
    cmake --build "$build"
    cmake --install "$build"
}

# plain_library NAME COMPILER_ARGUMENT...: for the sources that bring no usable build of their own.
plain_library() {
    mkdir "objects-$1"
    (cd "objects-$1" && "$target-gcc-posix" -c "${flags[@]}" "${@:2}" && "$target-ar" rcs "$prefix/lib/lib$1.a" ./*.o)
}

build_xerces() {
    sed -i -E '/^add_subdirectory\((doc|tests|samples)\)/d' xerces-c-*/CMakeLists.txt
    cmake_library xerces-c-*/ -Dnetwork=OFF -Dtranscoder=windows -Dmessage-loader=inmemory
}

build_tinyxml() {
    local source=$(realpath tinyxml-*/)
    plain_library tinyxml -DTIXML_USE_STL -DNDEBUG "$source"/tiny*.cpp
    cp "$source"/tiny*.h "$prefix/include"
}

build_png() {
    cp "/usr/$target/lib/libz.a" "$prefix/lib"
    cmake_library libpng1.6-*/ -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$target/include"
}

build_antlr() {
    local source=$(realpath libantlr3c-*/) defs
    rm "$source/src/antlr3debughandlers.c"
    # The header marks every function of the runtime, and of the code generated against it, for export from the
    # DLL that links them. Ours exports only its COM entry points.
    defs=$source/include/antlr3defs.h
    sed -i -E 's/^(#define[[:space:]]+ANTLR3_API)[[:space:]]+__declspec\(dllexport\)/\1/' "$defs"
    ! grep -q dllexport "$defs" || fail "antlr3defs.h still exports the runtime"
    plain_library antlr3c -DANTLR3_NODEBUGGER -I"$source/include" "$source"/src/*.c "$source"/src/*.cc
    cp "$source"/include/*.h "$prefix/include"
}

build_all() {
    prefix=$1
    mkdir -p "$prefix"/{work,include,lib,licenses}
    cd "$prefix/work"
    open_archive "$PWD/apt" deb-src bookworm
    for package in xerces-c tinyxml libpng1.6 libantlr3c; do
        from_archive "$PWD/apt" source "$package/bookworm"
        cp "$package"-*/debian/copyright "$prefix/licenses/$package.txt"
    done
    build_tinyxml
    build_antlr
    build_png
    build_xerces
    cmake_library /usr/src/googletest -DCMAKE_CXX_STANDARD=20
    rm -rf "$prefix/work"
}

cached "libraries-$arch" "the $arch libraries" build_all "$setup_dir/common.sh" "$project_dir/cmake/mingw-$arch.cmake"
