#!/usr/bin/env bash
# The installed tovalin4 command, typed in a folder without macros (the
# end-to-end helpers start it in an empty folder of their own): 2 + 3 = shows
# 5, which only the user's macro folder can give. $1 is the installed bin/.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

e2e_start tovalin4
for key in 2 + 3 =; do e2e_click "$key"; done
e2e_expect_display 5
e2e_close
