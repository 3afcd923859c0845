// The .NET peer of bench_save_roundtrip: times the runtime's binary formatter
// decoding and re-encoding the streams `bench_save_roundtrip --write-streams DIR`
// wrote, with the save classes of the interop peer. Build and run:
//   mcs -out:Assembly-CSharp.exe -main:SaveBench tests/foundation/save/interop/Peer.cs bench/save_roundtrip/MonoPeerBench.cs
//   mono Assembly-CSharp.exe DIR/player.bin DIR/many.bin
// For each stream, prints the median over `rounds` of the process CPU time per
// decode and per encode.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

static class SaveBench {
  static double CpuMicros() { return Process.GetCurrentProcess().TotalProcessorTime.TotalMilliseconds * 1000.0; }

  static double Median(List<double> xs) {
    xs.Sort();
    return xs[xs.Count / 2];
  }

  static void Bench(string path, int rounds) {
    byte[] bytes = File.ReadAllBytes(path);
    var f = new BinaryFormatter();
    object o = f.Deserialize(new MemoryStream(bytes));
    // Enough repetitions that a round takes about 100 ms.
    int reps = Math.Max(1, 200000 / Math.Max(1, bytes.Length / 16));
    for (int i = 0; i < reps; ++i) { f.Deserialize(new MemoryStream(bytes)); f.Serialize(new MemoryStream(), o); }
    var dec = new List<double>();
    var enc = new List<double>();
    long encodedLength = 0;
    for (int r = 0; r < rounds; ++r) {
      double t0 = CpuMicros();
      for (int i = 0; i < reps; ++i) f.Deserialize(new MemoryStream(bytes));
      double t1 = CpuMicros();
      for (int i = 0; i < reps; ++i) {
        var ms = new MemoryStream();
        f.Serialize(ms, o);
        encodedLength = ms.Length;
      }
      double t2 = CpuMicros();
      dec.Add((t1 - t0) / reps);
      enc.Add((t2 - t1) / reps);
    }
    Console.WriteLine("{0},{1},{2},decode_us={3:F1},encode_us={4:F1},reps={5}", Path.GetFileName(path), bytes.Length, encodedLength,
                      Median(dec), Median(enc), reps);
  }

  static void Main(string[] args) {
    foreach (var a in args) Bench(a, 5);
  }
}
