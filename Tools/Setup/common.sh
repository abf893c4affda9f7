# Shared by the set-up scripts; source it. Progress goes to stderr, so that a script's stdout is its result.

setup_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
project_dir=$(cd "$setup_dir/../.." && pwd)
cache_dir=${XDG_CACHE_HOME:-$HOME/.cache}/ambrel

say() { echo "-- $*" >&2; }

fail() {
    echo "error: $*" >&2
    exit 1
}

# triplet ARCH: the MinGW target for x86 or x64.
triplet() {
    case $1 in
        x86) echo i686-w64-mingw32 ;;
        x64) echo x86_64-w64-mingw32 ;;
        *) fail "unknown width '$1' (use x86 or x64)" ;;
    esac
}

# cached NAME DESCRIPTION FUNCTION [INPUT...]: prints the cache folder that "FUNCTION DIR" fills, running it only
# once. The folder is keyed by the text of the calling script and of the INPUT files, which name whatever else
# decides its content. Checkouts may ask for it at the same time.
cached() {
    local dir
    dir=$cache_dir/$1-$(cat "$0" "${@:4}" | sha256sum | cut -c1-12)
    mkdir -p "$cache_dir"
    (
        flock 9
        [ ! -e "$dir/complete" ] || exit 0
        say "Preparing $2 (once, in $dir)"
        rm -rf "$dir"
        mkdir "$dir"
        # Testing the subshell's status in place would switch -e off inside it.
        set +e
        (set -e; "$3" "$dir") >"$dir.log" 2>&1 9>&-
        [ $? = 0 ] || fail "could not prepare $2: $(tail -n 1 "$dir.log") (the whole log is $dir.log)"
        touch "$dir/complete"
    ) 9>"$dir.lock"
    echo "$dir"
}

# The address of the machine's own Debian mirror.
debian_mirror() {
    apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' |
        awk '($2 == "bookworm" || $2 == "oldstable") && $3 == "main" && !found { print $1; found = 1 }'
}

# open_archive STATE TYPE SUITE [OPTION...]: sets up an apt of our own in the folder STATE, for one suite of the
# machine's mirror. TYPE is deb or deb-src. The machine's own lists are left alone.
open_archive() {
    local state=$1 type=$2 suite=$3 mirror
    shift 3
    mirror=$(debian_mirror)
    [ -n "$mirror" ] || fail "this machine's apt sources name no Debian 12 mirror"
    mkdir -p "$state"/{parts,lists/partial,cache/archives/partial}
    touch "$state/status"
    echo "$type [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" >"$state/sources.list"
    from_archive "$state" "$@" --error-on=any update
}

# from_archive STATE ARGUMENT...: apt-get on an archive opened above.
from_archive() {
    local state=$1
    shift
    apt-get -qq -o APT::Sandbox::User="$(id -un)" -o Acquire::Retries=3 \
        -o Dir::Etc::sourcelist="$state/sources.list" -o Dir::Etc::sourceparts="$state/parts" \
        -o Dir::State::lists="$state/lists" -o Dir::State::status="$state/status" \
        -o Dir::Cache="$state/cache" "$@" || fail "a download from the Debian mirror failed"
}
