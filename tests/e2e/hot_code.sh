#!/usr/bin/env bash
# The code tovalin4 runs lies where its link put the list of hot code: used
# as ./dev hot-code uses it, nearly every instruction that runs is between
# hot_code_start and hot_code_end. A link that lost the list, or a list gone
# stale (code on the keys' path that is not on it), spreads the code that
# runs over the whole text again, and the program takes a megabyte more.
# After a change that fails this, ./dev hot-code makes the list anew.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

program=$e2e_build/tovalin4
# Whole outputs: grep -q would end the pipe early and fail it.
if [[ $(readelf -d "$program") == *'Shared library: [libregina'* ]]; then
  echo "tovalin4 is linked with the shared libraries: its link keeps the linker's order"
  exit 0
fi
[[ $(nm "$program") == *' hot_code_start'* ]] || e2e_fail "tovalin4 was linked without the list of hot code"

bash "$e2e_root/tools/hot_code/drive.sh" "$e2e_build" tovalin4 "$e2e_tmp/profile" ||
  e2e_fail "tovalin4 could not be profiled"
share=$(python3 "$e2e_root/tools/hot_code/hot_code.py" share "$program" "$e2e_tmp/profile")
echo "share of the code run that is in the hot code: $share"
awk -v share="$share" 'BEGIN { exit !(share >= 0.9) }' ||
  e2e_fail "only $share of the code tovalin4 ran is in its hot code; run ./dev hot-code"
