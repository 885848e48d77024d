# bash completion for vellmarch: its options, and the lists it opens (.rtf and .json files,
# and the folders on the way to them).

_vellmarch()
{
    local cur i ended=""
    COMPREPLY=()
    cur=${COMP_WORDS[COMP_CWORD]}
    for ((i = 1; i < COMP_CWORD; i++)); do
        [[ ${COMP_WORDS[i]} == -- ]] && ended=yes
    done
    if [[ -z $ended && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "-h --help -v --version --" -- "$cur"))
        return
    fi
    compopt -o filenames 2>/dev/null
    # Without extglob, which a plain shell lacks: one pattern for each ending, in any case.
    COMPREPLY=($(compgen -f -X '!*.[Rr][Tt][Ff]' -- "$cur")
        $(compgen -f -X '!*.[Jj][Ss][Oo][Nn]' -- "$cur")
        $(compgen -d -- "$cur"))
}

complete -F _vellmarch vellmarch
