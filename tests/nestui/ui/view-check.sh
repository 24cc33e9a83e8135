# Sourced by the layout window's scripts after xvfb-road.sh, with fail() defined:
#   check_view NAME   the layout view's part of $shots/nestui/NAME.png holds at least 30 pixels of
#                     the colour its check file (written by the road) names
check_view() {
  local name=$1 picture=$shots/nestui/$1.png check=$shots/nestui/$1.check
  not_blank "$picture" || { fail "$name: no window in the picture"; return; }
  [ -s "$check" ] || { fail "$name: the road wrote no check file"; return; }
  local view drawn what have
  view=$(awk '$1 == "view" { print $2 }' "$check")
  drawn=$(awk '$1 == "drawn" { print $2 }' "$check")
  what=$(awk '$1 == "drawn" { $1 = $2 = ""; sub(/^ +/, ""); print }' "$check")
  have=$(count_colour "$picture" "$drawn" "$view")
  echo "$name: view $view holds $have pixels of the $what $drawn"
  [ "$have" -ge 30 ] || fail "$name: the view holds $have pixels of the $what's colour $drawn"
}
