#!/usr/bin/env bash
# Prints the installed Wine packages with their versions, one a line. A kept
# Wine prefix holds what the Wine that made it laid out: one made before
# 32-bit Wine was installed starts no program after it ("could not load
# kernel32.dll"), so the tests make a prefix anew when this changes.
dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}=${Version}\n' 'wine*' 'libwine*' 2>/dev/null |
  sed -n 's/^ii  *//p' | sort
