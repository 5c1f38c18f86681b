# The runs of pairs.sh, PAIRS "before" then PAIRS "after" (Google Benchmark JSON, each side
# in the same order), as a table of real times in each benchmark's own unit.
def median: sort | if length % 2 == 1 then .[length / 2 | floor] else (.[length / 2 - 1] + .[length / 2]) / 2 end;
def two: . * 100 | round / 100 | tostring;
def pad($width): . + (" " * ($width - length));

[inputs] as $runs
| $runs[0:$pairs] as $before
| $runs[$pairs:] as $after
| def times($side; $name): [$side[] | .benchmarks[] | select(.name == $name) | .real_time];
  ([["benchmark", "before", "after", "after / before", "spread"]] +
   [$before[0].benchmarks[] | .name as $name | times($before; $name) as $b | times($after; $name) as $a
    | select(($a | length) == $pairs and ($b | length) == $pairs)
    | [range(0; $pairs) as $i | $a[$i] / $b[$i]] as $r
    | [$name, ($b | median | two), ($a | median | two), ($r | median | two),
       "\($r | min | two)-\($r | max | two)"]]) as $rows
| [range(0; 5) as $c | [$rows[][$c] | length] | max] as $widths
| $rows[] | [range(0; 5) as $c | .[$c] | pad($widths[$c])] | join("  ") | sub(" +$"; "")
