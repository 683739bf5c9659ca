#!/bin/sh
# Starts the Wine session of the Windows tests:
#   StartWineSession.sh WINESERVER PREFIX LOCALES EMULATOR...
# - makes the locales that the tests name (en_US.UTF-8 gives Wine the ANSI code page 1252 and
#   the OEM one 437, ja_JP.UTF-8 gives 932 for both) in LOCALES, where LOCPATH points;
# - starts the server for PREFIX and boots the prefix (made on the first run);
# - removes the links through which Wine reaches the machine's serial and parallel ports. Wine
#   makes them when a session starts, so they go after the boot and stay gone for the session:
#   a test that names COM1 or LPT1 can reach no hardware.
set -eu
server=$1 prefix=$2 locales=$3
shift 3
mkdir -p "$locales"
for locale in en_US ja_JP; do
  [ -e "$locales/$locale.UTF-8" ] || localedef -i "$locale" -f UTF-8 "$locales/$locale.UTF-8" || true
  [ -e "$locales/$locale.UTF-8" ] || { echo "localedef could not make $locale.UTF-8" >&2; exit 1; }
done
export WINEPREFIX="$prefix"
"$server" -p </dev/null >/dev/null 2>&1
"$@" wineboot </dev/null >/dev/null 2>&1
rm -f "$prefix"/dosdevices/com* "$prefix"/dosdevices/lpt*
