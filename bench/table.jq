# The short table `make bench` prints, from the JSON of every benchmark program (jq -s).
[.[].benchmarks[] | select(.run_type == "iteration")] as $all
| def named($n): [$all[] | select(.name == $n or (.name | startswith($n + "/")))][0];
  def ms: if . == null then "-" else (. * 100 | round / 100 | tostring) end;
  def num: if . == null then "-" else (. | round | tostring) end;
  def one: if . == null then "-" else (. * 10 | round / 10 | tostring) end;
  def ratio: if . == null then "-" else ((. * 100 | round / 100 | tostring) + "x") end;
  def pad($w): tostring | if length >= $w then . else . + (" " * ($w - length)) end;
  def lpad($w): tostring | if length >= $w then . else (" " * ($w - length)) + . end;
  def row($cells; $widths): [range(0; $cells | length) as $i
      | if $i == 0 then ($cells[$i] | pad($widths[$i])) else ($cells[$i] | lpad($widths[$i])) end] | join("  ");
  def pair($fill; $n; $i; $counter):
      (named("BM_EngineSprites/\($fill)/sprites:\($n)/interleaved:\($i)") | .[$counter]) as $e
      | (named("BM_SdlRendererSprites/\($fill)/sprites:\($n)/interleaved:\($i)") | .[$counter]) as $s
      | [$e, $s, (if $e != null and $s != null and $s != 0 then $e / $s else null end)];
  ([["scene (960 x 640)", "frame ms", "replay ms", "fill-only", "vs fill", "draws", "overdraw"],
    [24, 9, 9, 9, 8, 5, 8]] | row(.[0]; .[1])),
  ($all[] | select(.name | test("^BM_[A-Za-z]+Frame(/|$)")) | select(.name | test("^BM_LaunchToFirstFrame") | not)
   | . as $b | ($b.name | sub("^BM_"; "") | sub("Frame"; "") | sub("/iterations:[0-9]+"; "") | sub("/manual_time$"; "")) as $s
   | [[$s, ($b.real_time | ms), ($b.replay_ms | ms), ($b.fill_ms | ms), ($b.vs_fill | ratio),
       ($b.draw_calls | num), ($b.overdraw | ms)], [24, 9, 9, 9, 8, 5, 8]] | row(.[0]; .[1])),
  "  (replay: the frame's queue drawn again by the backend alone; fill-only: its quads as flat fill)",
  "",
  (named("BM_LaunchToFirstFrame") as $b
   | "launch to first frame, cold process: \($b.real_time | ms) ms (before main \($b.before_main_ms | ms), options \($b.options_ms | ms), context \($b.context_ms | ms), drawing set-up \($b.drawing_ms | ms), launch step \($b.launch_ms | ms), first frame \($b.frame_ms | ms))"),
  "",
  ([["sprites, fill-bound", "engine fps", "SDL2 fps", "engine/SDL2"], [26, 10, 10, 11]] | row(.[0]; .[1])),
  ((1000, 10000) as $n | pair("fill"; $n; 0; "fps") as $p
   | [["\($n) discs of 64 px", ($p[0] | one), ($p[1] | one), ($p[2] | ratio)], [26, 10, 10, 11]] | row(.[0]; .[1])),
  "",
  ([["sprites, CPU-bound", "engine ns", "SDL2 ns", "engine/SDL2"], [26, 10, 10, 11]] | row(.[0]; .[1])),
  ((0, 1) as $i | (1000, 10000) as $n | pair("cpu"; $n; $i; "main_ns_per_sprite") as $p
   | [["\($n) \(if $i == 0 then "batched" else "interleaved" end)", ($p[0] | num), ($p[1] | num),
       ($p[2] | ratio)], [26, 10, 10, 11]] | row(.[0]; .[1])),
  "  (main-thread CPU time per sprite and frame)",
  "",
  "other benchmarks (ms of real time per iteration):",
  ($all[] | select(.name | test("^BM_(EngineSprites|SdlRendererSprites|[A-Za-z]+Frame(/|$))") | not)
   | "  \(.name | pad(58)) \((.real_time * (if .time_unit == "ns" then 1e-6 elif .time_unit == "us" then 1e-3 elif .time_unit == "s" then 1e3 else 1 end)) | ms)")
