# Shared by the post-install tests: the start menu's Programs folder, registry
# values and shortcuts read back. Every call is bounded.
source "$(dirname "${BASH_SOURCE[0]}")/install_lib.sh"

# The current user's Programs folder in the prefix (Linux path), and its
# Windows form.
PROGRAMS_UNIX=$(ls -d "$DRIVE_C"/users/*/AppData/Roaming/Microsoft/Windows/'Start Menu'/Programs 2>/dev/null |
  grep -v /Public/ | head -1)
PROGRAMS_WIN="C:\\${PROGRAMS_UNIX#"$DRIVE_C/"}"
PROGRAMS_WIN=${PROGRAMS_WIN//\//\\}

# Prints "TYPE DATA" of a registry value (name "" = the default value); fails
# when the value is missing.
reg_value() {  # key name
  local listing
  if [ -z "$2" ]; then
    listing=$(timeout 60 "$WINE" reg query "$1" /ve 2>/dev/null)
  else
    listing=$(timeout 60 "$WINE" reg query "$1" /v "$2" 2>/dev/null)
  fi || return 1
  tr -d '\r' <<<"$listing" | iconv -f GBK -t UTF-8 |
    awk -F'    ' '/^    / && $3 ~ /^REG_/ { print $3 " " $4; found = 1; exit } END { exit !found }'
}

reg_key_exists() {  # key
  timeout 60 "$WINE" reg query "$1" >/dev/null 2>&1
}

# Field of `qxprobe lnk` for a shortcut given by its Windows path.
lnk_field() {  # windows-path field
  probe lnk "$1" | awk -F'\t' -v f="$2" '$1 == f { print $2; found = 1 } END { exit !found }'
}
