#!/usr/bin/env bash
# Prints the folder of a 32-bit Wine that works even where the kernel refuses 32-bit programs: Debian's i386 Wine,
# unpacked into the cache and run by qemu-user. Its `wine` is the program to call.
set -euo pipefail
source "$(dirname "$0")/common.sh"

unpack_emulator() {
    # Debian 12's own qemu 7.2 needs some 40 s to start each Wine process; version 10 needs under 1 s.
    open_archive "$dir/work/qemu" deb bookworm-backports
    (cd "$dir/work" && from_archive "$dir/work/qemu" download qemu-user && dpkg -x qemu-user_*.deb files)
    cp -L "$dir/work/files/usr/bin/qemu-i386" "$dir"
}

unpack_wine() {
    local state=$dir/work/i386 i386=(-o APT::Architecture=i386 -o APT::Architectures=i386)
    open_archive "$state" deb bookworm "${i386[@]}"
    from_archive "$state" "${i386[@]}" install -y --download-only --no-install-recommends \
        wine32 libgl1 libgl1-mesa-dri fonts-wine
    # The system's WAV parser lives in GStreamer plug-ins; those it uses need no further library.
    (cd "$state/cache/archives" &&
        from_archive "$state" "${i386[@]}" download gstreamer1.0-plugins-base gstreamer1.0-plugins-good)
    for package in "$state"/cache/archives/*.deb; do dpkg -x "$package" "$root"; done
    # It would hide the machine's fonts, which both widths should see.
    rm -rf "$root/usr/share/fonts"

    # Wine's user32 needs zlib1.dll, stamped as a built-in library; an installed package does this itself.
    local zlib=$root/usr/lib/i386-linux-gnu/wine/i386-windows/zlib1.dll
    cp /usr/i686-w64-mingw32/lib/zlib1.dll "$zlib"
    { printf 'Wine builtin DLL'; head -c 16 /dev/zero; } | dd of="$zlib" bs=1 seek=64 conv=notrunc status=none
}

write_launchers() {
    # Wine starts every child process through its loader, so the loader itself has to enter the emulator.
    local loader=$root/usr/lib/wine/wine server=$root/usr/lib/wine/wineserver
    mv "$loader" "$loader.elf"
    cat >"$loader" <<END
#!/bin/sh
WINELOADERNOEXEC=1 exec "$dir/qemu-i386" -L "$root" \\
    -E LD_LIBRARY_PATH="$root/lib/i386-linux-gnu:$root/usr/lib/i386-linux-gnu" \\
    -0 "$loader" "$loader.elf" "\$@"
END
    cat >"$server" <<'END'
#!/bin/sh
exec /usr/lib/wine/wineserver64 "$@"
END
    cat >"$dir/wine" <<END
#!/bin/sh
export GST_REGISTRY_FORK=no GST_PLUGIN_SYSTEM_PATH="$root/usr/lib/i386-linux-gnu/gstreamer-1.0"
export WINELOADER="$loader" WINESERVER="$server"
exec "$loader" "\$@"
END
    chmod +x "$loader" "$server" "$dir/wine"
}

install_all() {
    dir=$1
    root=$dir/root
    unpack_emulator
    unpack_wine
    write_launchers
    rm -rf "$dir/work"
}

cached wine32 "the emulated 32-bit Wine" install_all
