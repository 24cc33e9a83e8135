# Sourced by the part window's scripts after xvfb-road.sh: counting a colour's pixels in a
# picture and checking a view's picture against the check file its road wrote. Needs `shots`
# and a `fail` function.

# How many pixels of FILE (of its part WxH+X+Y) have exactly the colour rgb(R,G,B), read from
# the picture's histogram.
count_exact() {
  local file=$1 colour=$2 geometry=$3
  local hex
  hex=$(printf '#%02X%02X%02X' $(echo "$colour" | tr -c '0-9' ' '))
  convert "$file" -crop "$geometry" +repage -alpha off -depth 8 -format %c histogram:info:- |
    awk -v hex="$hex" 'index($0, hex " ") { sub(/:.*/, ""); n += $1 } END { print n + 0 }'
}

# Checks a picture against its check file: the view's part of the screen is mostly the
# background, and holds the drawn colour (and not the absent one).
check_view() {
  local name=$1 picture=$shots/partedit/$1.png check=$shots/partedit/$1.check
  not_blank "$picture" || { fail "$name: no window in the picture"; return; }
  [ -s "$check" ] || { fail "$name: the road wrote no check file"; return; }
  local view background drawn what absent
  view=$(awk '$1 == "view" { print $2 }' "$check")
  background=$(awk '$1 == "background" { print $2 }' "$check")
  drawn=$(awk '$1 == "drawn" { print $2 }' "$check")
  what=$(awk '$1 == "drawn" { $1 = $2 = ""; sub(/^ +/, ""); print }' "$check")
  absent=$(awk '$1 == "absent" { print $2 }' "$check")
  local w=${view%%x*} rest=${view#*x}
  local h=${rest%%+*}
  local area=$((w * h))
  local back have
  back=$(count_exact "$picture" "$background" "$view")
  have=$(count_exact "$picture" "$drawn" "$view")
  echo "$name: view $view, $back pixels of the background $background, $have of the $what $drawn"
  [ "$back" -gt $((area / 2)) ] || fail "$name: the view is not in its background colour $background"
  if [ "$drawn" = "$background" ]; then
    fail "$name: the $what is in the background colour"
  else
    [ "$have" -ge 30 ] || fail "$name: the view holds $have pixels of the $what's colour $drawn"
  fi
  if [ -n "$absent" ]; then
    local extra
    extra=$(count_exact "$picture" "$absent" "$view")
    echo "$name: $extra pixels of $absent, which is not drawn yet"
    [ "$extra" -lt 10 ] || fail "$name: the view shows $extra pixels of $absent before it is cut"
  fi
}
