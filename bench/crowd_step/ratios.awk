# Reads the crowd benchmark's results.csv and writes, per crowd size, our step's time and the
# ratio of each DetourCrowd peer to it (above 1: ours is faster). Wall and CPU time both, as
# our agent system may spread a step over threads.
#   awk -F, -f bench/crowd_step/ratios.awk bench/crowd_step/results.csv > bench/crowd_step/ratios.csv
NR > 1 {
  name = $1; gsub(/"/, "", name)
  if (match(name, /^BM_CrowdStep<[A-Za-z]+>\/[0-9]+$/)) {
    split(name, a, /[<>\/]/)
    sim = a[2]; n = a[4] + 0
    real[sim, n] = $3; cpu[sim, n] = $4
    if (!(n in seen)) { seen[n] = 1; sizes[++count] = n }
  }
}
END {
  print "agents,ours_real_us,ours_cpu_us,dtcrowd_over_ours_real,dtcrowd_over_ours_cpu,likeforlike_over_ours_real,likeforlike_over_ours_cpu,throttled_over_ours_real"
  for (i = 1; i <= count; ++i) {
    n = sizes[i]
    if (!(("Ours", n) in real)) continue
    printf "%d,%.1f,%.1f,%.2f,%.2f,%.2f,%.2f,%.2f\n", n, real["Ours", n], cpu["Ours", n],
           real["DtCrowd", n] / real["Ours", n], cpu["DtCrowd", n] / cpu["Ours", n],
           real["DtCrowdLikeForLike", n] / real["Ours", n], cpu["DtCrowdLikeForLike", n] / cpu["Ours", n],
           real["DtCrowdThrottled", n] / real["Ours", n]
  }
}
