# bash completion for kelvorn: the mode word first, then the input and the output file.
# The fourth word is the key, which is never completed; after it only -ts is offered.

_kelvorn()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    case $COMP_CWORD in
        1)
            COMPREPLY=($(compgen -W 'e d --help --version' -- "$cur"))
            ;;
        2 | 3)
            case ${COMP_WORDS[1]} in
                [eEdD] | -[eEdD]) ;;
                *) return ;;
            esac
            if declare -F _filedir >/dev/null; then
                _filedir
            else
                compopt -o filenames 2>/dev/null
                local IFS=$'\n'
                COMPREPLY=($(compgen -f -- "$cur"))
            fi
            ;;
        4) ;;
        *)
            COMPREPLY=($(compgen -W '-ts' -- "$cur"))
            ;;
    esac
} &&
    complete -F _kelvorn kelvorn
