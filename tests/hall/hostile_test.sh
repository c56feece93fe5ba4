#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Hostile requests, then 429 with Retry-After past an address's rate; after it all a good game is still taken.
hall=$1 load=$2  # usage: hostile_test.sh HVEZDA_HALL HVEZDA_HALL_LOAD
source "$(dirname "$0")/../lib/hall.sh"
need python3

"$load" --write-games "$work/games" --games 3 >/dev/null || { echo "FAIL: sealing"; exit 1; }

start_hall --submissions-per-minute 0
python3 "$(dirname "$0")/hostile_requests.py" "${url##*:}" "$work/games/00000.sim" || fail "hostile requests"

# Per address: seeds and games a minute, then 429 with the wait.
start_hall --submissions-per-minute 3 --seeds-per-minute 2
codes=$(for i in 1 2 3; do curl -s -o /dev/null -w '%{http_code} ' "$url/api/seed"; done)
[ "$codes" = "200 200 429 " ] || fail "seeds a minute: $codes"
curl -s -D "$work/head" -o "$work/body" "$url/api/seed" >/dev/null
grep -qi '^Retry-After: [1-9]' "$work/head" && jq -r .error "$work/body" | grep -q 'a minute' ||
  fail "no Retry-After on 429: $(cat "$work/head" "$work/body")"
codes=$(for i in 1 2 3 4; do curl -s -o /dev/null -w '%{http_code} ' -H 'Authorization: Bearer hostile-token-0123456789' \
  -H 'Content-Type: text/plain' --data-binary 'advance 1' "$url/api/games"; done)
[ "$codes" = "422 422 422 429 " ] || fail "games a minute: $codes"
# Behind a proxy the forwarded address counts, not the proxy's; without the flag the header means nothing.
codes=$(curl -s -o /dev/null -w '%{http_code}' -H 'X-Forwarded-For: 192.0.2.7' "$url/api/seed")
[ "$codes" = 429 ] || fail "X-Forwarded-For believed without --behind-proxy: $codes"
start_hall --seeds-per-minute 1 --behind-proxy
codes=$(for a in 192.0.2.7 192.0.2.8 192.0.2.7; do
  curl -s -o /dev/null -w '%{http_code} ' -H "X-Forwarded-For: 203.0.113.1, $a" "$url/api/seed"; done)
[ "$codes" = "200 200 429 " ] || fail "addresses from the proxy's header: $codes"

start_hall --submissions-per-minute 0  # (a full queue's 503: limits_test.cpp)
send "$work/games/00001.sim" hostile-token-0123456789
[ "$status" = 201 ] || fail "a good game after it all: $status $(cat "$work/body")"
finish "hostile requests"
