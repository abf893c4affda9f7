#!/usr/bin/env bash
# run-test.sh PROGRAM: runs one test program for ctest, inside with-wine.sh.
# The output goes through a file: Wine's own processes would inherit a pipe and keep ctest waiting for its end.
log=${1%.exe}.log
wine "$1" --gtest_brief=1 </dev/null >"$log" 2>&1
status=$?
# The media libraries complain of the sound card and the codecs that a build machine lacks.
grep -avE '^ALSA lib|GStreamer-WARNING|^$' "$log"
exit $status
