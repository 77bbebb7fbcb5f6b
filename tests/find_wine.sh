# Sourced by the Wine tests: sets $wine to the Wine loader, or to "" when Wine
# is not installed (Debian's wine64 puts its loader outside PATH).
wine=""
for w in wine wine64 /usr/lib/wine/wine64; do
  if command -v "$w" >/dev/null 2>&1; then
    wine=$(command -v "$w")
    break
  fi
done
