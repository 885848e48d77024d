# fish completion for vellmarch-roll: the commands, each command's options, the values of
# --ward, --time, --season and --format, and the list file convert takes.

set -l commands pockets scenes tables convert
set -l lists pockets scenes
# The options that write a list, which convert takes too.
set -l writers pockets scenes convert
complete -c vellmarch-roll -f
complete -c vellmarch-roll -n "not __fish_seen_subcommand_from $commands" -a pockets -d 'pickpocket lists'
complete -c vellmarch-roll -n "not __fish_seen_subcommand_from $commands" -a scenes -d 'street scenes'
complete -c vellmarch-roll -n "not __fish_seen_subcommand_from $commands" -a tables -d 'the tables as files'
complete -c vellmarch-roll -n "not __fish_seen_subcommand_from $commands" -a convert -d 'a saved list in another format'
complete -c vellmarch-roll -s h -l help -d 'print the usage'
complete -c vellmarch-roll -s v -l version -d 'print the version'

complete -c vellmarch-roll -n "__fish_seen_subcommand_from $lists" -l ward -x -a 'north sea dock trades southern castle dead' -d 'the ward'
complete -c vellmarch-roll -n "__fish_seen_subcommand_from scenes" -l time -x -a 'morning midday evening night witching' -d 'the time of day'
complete -c vellmarch-roll -n "__fish_seen_subcommand_from scenes" -l season -x -a 'winter spring summer autumn' -d 'the season'
complete -c vellmarch-roll -n "__fish_seen_subcommand_from scenes" -l add-one -d 'one more element in every scene'
complete -c vellmarch-roll -n "__fish_seen_subcommand_from $lists" -l count -x -d 'how many lists or scenes'
complete -c vellmarch-roll -n "__fish_seen_subcommand_from $lists" -l seed -x -d 'roll the list of this seed'
complete -c vellmarch-roll -n "__fish_seen_subcommand_from $writers" -l format -x -a 'text markdown rtf json' -d 'the format'
complete -c vellmarch-roll -n "__fish_seen_subcommand_from $writers" -l players -d "the players' copy, without the secrets"
complete -c vellmarch-roll -n "__fish_seen_subcommand_from $writers" -l output -r -F -d 'write the list to this file'
complete -c vellmarch-roll -n "__fish_seen_subcommand_from scenes" -l table -r -F -d 'a street table of your own'
complete -c vellmarch-roll -n "__fish_seen_subcommand_from pockets" -l table -r -F -d 'an item table of your own'
complete -c vellmarch-roll -n "__fish_seen_subcommand_from tables" -l export -x -a '(__fish_complete_directories)' -d 'write the built-in tables into this folder'
complete -c vellmarch-roll -n "__fish_seen_subcommand_from tables" -l force -d 'with --export: replace the table files there'
complete -c vellmarch-roll -n "__fish_seen_subcommand_from tables" -l check -r -F -d 'check these table files'
# --check takes any number of files: every further word is one.
complete -c vellmarch-roll -n "__fish_seen_subcommand_from tables; and __fish_seen_argument -l check" -F
# convert's list: a file the program saved.
complete -c vellmarch-roll -n "__fish_seen_subcommand_from convert" -F
