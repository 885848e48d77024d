# fish completion for vellmarch: its options, and the lists it opens (.rtf and .json files,
# and the folders on the way to them).

# fish's own suffix completion offers every file, the suffix's first: only lists here.
function __vellmarch_lists
    set -l token (commandline -ct)
    for path in $token*
        if test -d $path
            echo $path/
        else if string match -qir '\.(rtf|json)$' -- $path
            echo $path
        end
    end
end

complete -c vellmarch -f
complete -c vellmarch -s h -l help -d 'print a short usage'
complete -c vellmarch -s v -l version -d 'print the version'
complete -c vellmarch -a '(__vellmarch_lists)'
