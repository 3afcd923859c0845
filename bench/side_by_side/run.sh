#!/usr/bin/env bash
# Runs every headline figure of two release builds side by side, five rounds, each round the
# base build then the after build: the headless runs (frames, state hash, peak RSS, CPU, wall),
# the offscreen frame at 1080x1920, the crowd step against like-for-like DetourCrowd and the
# save codec; with OUTDIR/streams/Assembly-CSharp.exe present (see bench/README.md, "save
# codec") the .NET peer under mono as well. Summarise with summary.py.
# usage: run.sh BASE_ROOT AFTER_ROOT OUTDIR   (each root holds build/release)
set -u
B=$(realpath "$1"); A=$(realpath "$2"); mkdir -p "$3"; O=$(realpath "$3")
# The game looks for ./assets first: run where there is none, so each build finds its own.
cd "$(mktemp -d)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
uptime > $O/load_start.txt
echo "build,rep,run,frames,state_hash,maxrss_kb,user_s,sys_s,wall_s" > $O/runs.csv
for rep in 1 2 3 4 5; do
  for side in base after; do
    R=$B; [ $side = after ] && R=$A
    X=$R/build/release/app/crowdgame
    for run in bot3 f6000 f120 off60 off180; do
      d=$(mktemp -d)
      case $run in
        bot3) args="--headless --bot --bot-levels 3 --seed 1";;
        f6000) args="--headless --bot --frames 6000 --seed 1";;
        f120) args="--headless --frames 120 --seed 1";;
        off60) args="--headless --screenshot $d/s.png --at-frame 60 --size 1080x1920 --seed 1";;
        off180) args="--headless --screenshot $d/s.png --at-frame 180 --size 1080x1920 --seed 1";;
      esac
      /usr/bin/time -o $d/t -f "%M,%U,%S,%e" $X $args --data-dir $d > $d/out 2>/dev/null
      fr=$(grep -o '"frames":[0-9]*' $d/out | head -1 | cut -d: -f2); h=$(grep -o '"state_hash":"[0-9a-f]*"' $d/out | head -1 | cut -d'"' -f4)
      echo "$side,$rep,$run,$fr,$h,$(cat $d/t)" >> $O/runs.csv
      rm -rf $d
    done
    $R/build/release/bench/crowd_step/bench_crowd_step --benchmark_filter='BM_CrowdStep<(Ours|DtCrowdLikeForLike)>' --benchmark_format=csv --benchmark_min_time=0.2 2>/dev/null | sed "s/^/$side,$rep,/" >> $O/crowd.csv
    $R/build/release/bench/save_roundtrip/bench_save_roundtrip --benchmark_format=csv --benchmark_min_time=0.3 2>/dev/null | sed "s/^/$side,$rep,/" >> $O/codec.csv
  done
  if [ -f $O/streams/Assembly-CSharp.exe ]; then mono $O/streams/Assembly-CSharp.exe $O/streams/player.bin $O/streams/many.bin | sed "s/^/mono,$rep,/" >> $O/mono.csv; fi
done
uptime > $O/load_end.txt
