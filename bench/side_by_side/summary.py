#!/usr/bin/env python3
"""Medians of a run.sh output folder (default: this folder)."""
import collections, csv, statistics, sys

O = (sys.argv[1] if len(sys.argv) > 1 else '.') + '/'
med = statistics.median
g = collections.defaultdict(list)
for r in csv.DictReader(open(O + 'runs.csv')):
    g[(r['build'], r['run'])].append(r)
print('run,build,frames,state_hash,peak_rss_mb,cpu_s,wall_s')
for run in ['bot3', 'f6000', 'f120']:
    for b in ['base', 'after']:
        rs = g[(b, run)]
        print(f"{run},{b},{'/'.join(sorted(set(r['frames'] for r in rs)))},"
              f"{'/'.join(sorted(set(r['state_hash'] for r in rs)))},"
              f"{med(int(r['maxrss_kb']) for r in rs) / 1024:.1f},"
              f"{med(float(r['user_s']) + float(r['sys_s']) for r in rs):.2f},"
              f"{med(float(r['wall_s']) for r in rs):.2f}")
print('offscreen_1080x1920,build,cpu_ms_per_frame,wall_ms_per_frame')
for b in ['base', 'after']:
    pairs = list(zip(g[(b, 'off60')], g[(b, 'off180')]))
    cpu = [(float(y['user_s']) + float(y['sys_s']) - float(x['user_s']) - float(x['sys_s'])) / 120e-3 for x, y in pairs]
    wall = [(float(y['wall_s']) - float(x['wall_s'])) / 120e-3 for x, y in pairs]
    print(f'frames_60_to_180,{b},{med(cpu):.1f},{med(wall):.1f}')
cr = collections.defaultdict(list)
for line in open(O + 'crowd.csv'):
    p = line.strip().split(',')
    if len(p) > 6 and p[2].startswith('"BM_'):
        cr[(p[0], p[2].strip('"'))].append((float(p[4]), float(p[5])))
print('agents,build,ours_cpu_us,likeforlike_cpu_us,ratio_cpu,ratio_wall')
for n in [100, 400, 1600, 5000, 10000]:
    for b in ['base', 'after']:
        o = cr[(b, f'BM_CrowdStep<Ours>/{n}')]
        l = cr[(b, f'BM_CrowdStep<DtCrowdLikeForLike>/{n}')]
        oc, lc = med(c for _, c in o), med(c for _, c in l)
        ow, lw = med(w for w, _ in o), med(w for w, _ in l)
        print(f'{n},{b},{oc:.1f},{lc:.1f},{lc / oc:.2f},{lw / ow:.2f}')
cd = collections.defaultdict(list)
for line in open(O + 'codec.csv'):
    p = line.strip().split(',')
    if len(p) > 6 and p[2].startswith('"') and p[2] != '"name"':
        cd[(p[0], p[2].strip('"'))].append(float(p[5]) / 1000)
mono = collections.defaultdict(list)
try:
    for line in open(O + 'mono.csv'):
        p = line.strip().split(',')
        mono[p[2]].append((float(p[5].split('=')[1]), float(p[6].split('=')[1])))
except FileNotFoundError:
    pass
peer = {'Decode/0': ('player.bin', 0), 'Encode/0': ('player.bin', 1),
        'DecodeMany': ('many.bin', 0), 'EncodeMany': ('many.bin', 1)}
print('codec,base_cpu_us,after_cpu_us,mono_cpu_us,mono_over_base,mono_over_after')
for k in ['Decode/0', 'Encode/0', 'DecodeMany', 'EncodeMany', 'Decode/1', 'Encode/1']:
    b, a = med(cd[('base', k)]), med(cd[('after', k)])
    if k in peer and mono.get(peer[k][0]):
        m = med(x[peer[k][1]] for x in mono[peer[k][0]])
        print(f'{k},{b:.2f},{a:.2f},{m:.1f},{m / b:.1f},{m / a:.1f}')
    else:
        print(f'{k},{b:.2f},{a:.2f},,,')
