# bash completion for vellmarch-roll: the commands, each command's options, the values of
# --ward, --time, --season and --format, and the list file convert takes.

_vellmarch_roll()
{
    local cur prev command i
    COMPREPLY=()
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--ward=" comes as "--ward" "=", and "--ward=do" as "--ward" "=" "do".
    if [[ $cur == "=" ]]; then
        cur=""
    elif [[ $prev == "=" && $COMP_CWORD -ge 2 ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi

    command=""
    local checking="" ended=""
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            pockets | scenes | tables | convert)
                [[ -z $command ]] && command=${COMP_WORDS[i]}
                ;;
            --check)
                checking=yes
                ;;
            --)
                ended=yes
                ;;
        esac
    done
    case $prev in
        --ward)
            COMPREPLY=($(compgen -W "north sea dock trades southern castle dead" -- "$cur"))
            return
            ;;
        --time)
            # Street scenes only: pockets refuses the option, so it gets no values either.
            [[ $command == scenes ]] && COMPREPLY=($(compgen -W "morning midday evening night witching" -- "$cur"))
            return
            ;;
        --season)
            [[ $command == scenes ]] && COMPREPLY=($(compgen -W "winter spring summer autumn" -- "$cur"))
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W "text markdown rtf json" -- "$cur"))
            return
            ;;
        --output | --table | --check)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -- "$cur"))
            return
            ;;
        --export)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -d -- "$cur"))
            return
            ;;
        --count | --seed)
            return
            ;;
    esac

    # "tables --check" takes any number of files: each further word is one, and after "--"
    # even one that begins with "-".
    if [[ $command == tables && -n $checking && ( -n $ended || $cur != -* ) ]]; then
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
        return
    fi
    # convert's list: a word that is no option, and after "--" any word.
    if [[ $command == convert && ( -n $ended || $cur != -* ) ]]; then
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
        return
    fi
    case $command in
        pockets)
            COMPREPLY=($(compgen -W "--ward --count --seed --format --players --output --table -h --help -v --version" -- "$cur"))
            ;;
        scenes)
            COMPREPLY=($(compgen -W "--ward --time --season --add-one --count --seed --format --players --output --table -h --help -v --version" -- "$cur"))
            ;;
        tables)
            COMPREPLY=($(compgen -W "--export --force --check -h --help -v --version" -- "$cur"))
            ;;
        convert)
            COMPREPLY=($(compgen -W "--format --players --output -h --help -v --version" -- "$cur"))
            ;;
        *)
            COMPREPLY=($(compgen -W "pockets scenes tables convert -h --help -v --version" -- "$cur"))
            ;;
    esac
}

complete -F _vellmarch_roll vellmarch-roll
