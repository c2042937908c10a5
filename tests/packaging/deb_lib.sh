# Helpers of the package tests: the relations of a control field.

# Whether a Depends field holds the relation (alternatives and versions as written; a
# glob such as "libgtk-3-0 (>= *)" matches any version).
deb_has_relation() {
    local field=$1 want=$2 rel
    while IFS= read -r rel; do
        rel=$(sed 's/^ *//; s/ *$//' <<<"$rel")
        # shellcheck disable=SC2053
        [[ $rel == $want ]] && return 0
    done < <(tr ',' '\n' <<<"$field")
    return 1
}

# Whether this machine meets every relation of a Depends field: in each group one
# alternative is installed (in a version that fits) or provided by an installed package.
deb_relations_met() {
    local field=$1 group alt name op want have met
    while IFS= read -r group; do
        [ -n "${group// /}" ] || continue
        met=0
        while IFS= read -r alt; do
            read -r name op want <<<"$(sed 's/[()]/ /g' <<<"$alt")"
            have=$(dpkg-query -W -f='${db:Status-Abbrev} ${Version}' "$name" 2>/dev/null | sed -n 's/^ii  *//p' | head -1)
            if [ -n "$have" ]; then
                if [ -z "$op" ] || dpkg --compare-versions "$have" "$op" "$want"; then met=1; break; fi
            elif [ -z "$op" ] && dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null |
                grep '^ii' | grep -qE "(^| |,)$name( |,|$)"; then
                met=1
                break
            fi
        done < <(tr '|' '\n' <<<"$group")
        [ "$met" = 1 ] || { e2e_log "not met here: $group"; return 1; }
    done < <(tr ',' '\n' <<<"$field")
}
