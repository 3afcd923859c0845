// The .NET side of the save-file interop test: the record classes as the game
// declares them, written and read with the runtime's own BinaryFormatter.
//   mono Assembly-CSharp.exe write <dir> <keyBase64>   writes cs_<name>.plain / .enc
//   mono Assembly-CSharp.exe check <dir> <keyBase64>   reads cpp_<name>.plain / .enc
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Security.Cryptography;

namespace Quorvin.SaveData {
  public abstract class cSaveDataComponent {
    [Serializable] public class cSaveData { }
  }
  public class cSaveDataComponent_Achievements : cSaveDataComponent {
    [Serializable] public class cSaveDataAchievements : cSaveData {
      public float[] m_AchievementProgressData = new float[128];
    }
  }
}

public class cSaveDataComponent_Player : Quorvin.SaveData.cSaveDataComponent {
  [Serializable] public class cStoreUnlockSaveData {
    public bool m_bUnlocked; public int m_iVideosWatched; public string m_sID;
  }
  [Serializable] public class cSaveDataPlayer : cSaveData {
    public bool[] m_PlayerSettings = new bool[50];
    public int m_HighScore;
    public string m_FirstSessionTimeStamp;
    public string m_TimeStamp;
    public int m_LastFreeGiftGiven = -1;
    public int m_LastFreeGiftIndex = -1;
    public int m_FreeGiftsRecieved;
    public int m_nFreeCoinsThreshold = -1;
    public int m_nFreeCoinsGameCount;
    public int m_nOfferWallGems;
    public string m_sCurrentStoreUnlockItem;
    public List<cStoreUnlockSaveData> m_StoreItemSaves = new List<cStoreUnlockSaveData>();
    public List<cSaveDataResource> m_Resources = new List<cSaveDataResource>();
    public List<cSaveDataInteractable> m_InteractableData = new List<cSaveDataInteractable>();
    public List<cSaveDataQuest> m_Quests = new List<cSaveDataQuest>();
    public List<cSaveDataLevel> m_LevelSaveData = new List<cSaveDataLevel>();
    public int m_iCurrency;
    public int m_Level;
    public bool m_bSeenStoreCTA;
    public List<cSaveDataTimeTracker> m_TimeTrackers = new List<cSaveDataTimeTracker>();
  }
}

public class cSaveDataComponent_Stats : Quorvin.SaveData.cSaveDataComponent {
  [Serializable] public class cSaveDataStats : cSaveData {
    public float[] m_fThisRunStats = new float[50];
    public float[] m_fThisSessionStats = new float[50];
    public float[] m_SaveStats = new float[50];
  }
}

[Serializable] public class cSerializableDictionary<TKey, TValue> : Dictionary<TKey, TValue> {
  public cSerializableDictionary() { }
  protected cSerializableDictionary(SerializationInfo info, StreamingContext context) : base(info, context) { }
}

public class cSaveDataComponent_QuorStore : Quorvin.SaveData.cSaveDataComponent {
  [Serializable] public class cQuorStoreStrInt : cSerializableDictionary<string, int> {
    public cQuorStoreStrInt() { }
    protected cQuorStoreStrInt(SerializationInfo info, StreamingContext context) : base(info, context) { }
  }
  [Serializable] public class cQuorStoreStrStr : cSerializableDictionary<string, string> {
    public cQuorStoreStrStr() { }
    protected cQuorStoreStrStr(SerializationInfo info, StreamingContext context) : base(info, context) { }
  }
  [Serializable] public class cSaveDataQuorStore : cSaveData {
    public cQuorStoreStrInt m_QuorStoreInventory = new cQuorStoreStrInt();
    public cQuorStoreStrInt m_QuorStoreUpgrades = new cQuorStoreStrInt();
    public cQuorStoreStrInt m_QuorStoreCurrencies = new cQuorStoreStrInt();
    public cQuorStoreStrStr m_QuorStoreCategories = new cQuorStoreStrStr();
    public List<string> m_QuorStorePendingPurchases = new List<string>();
  }
}

[Serializable] public class cSaveDataResource { public string m_SaveDataID; public float m_Value; public int m_SecondaryValue; }
[Serializable] public class cSaveDataQuest {
  public enum eState { INACTIVE, ACTIVE, COMPLETE }
  public string m_SaveDataID; public eState m_State; public int m_Count; public bool m_RewardCollected;
}
[Serializable] public class cSaveDataLevel { public string m_LevelID; public int m_LevelPlayedCount; }
[Serializable] public class cSaveDataInteractable { public string m_SaveDataID; }
[Serializable] public class cSaveDataTimeTracker { public string m_TrackerID; public int m_MinutesInTracker; public long m_LastTimeOpened; }

static class Peer {
  const long TrackerTime = unchecked((long)0x8000000000000000UL | 638400000000000000L);

  static cSaveDataComponent_Player.cSaveDataPlayer Player() {
    var p = new cSaveDataComponent_Player.cSaveDataPlayer();
    p.m_PlayerSettings[1] = true; p.m_PlayerSettings[3] = true;
    p.m_HighScore = 1234; p.m_FirstSessionTimeStamp = "01/02/2024 03:04:05"; p.m_TimeStamp = null;
    p.m_LastFreeGiftGiven = 1700000000; p.m_LastFreeGiftIndex = 2; p.m_FreeGiftsRecieved = 3;
    p.m_nFreeCoinsThreshold = 7; p.m_nFreeCoinsGameCount = 4; p.m_nOfferWallGems = 5;
    p.m_sCurrentStoreUnlockItem = "hat_red";
    p.m_StoreItemSaves.Add(new cSaveDataComponent_Player.cStoreUnlockSaveData { m_bUnlocked = true, m_iVideosWatched = 2, m_sID = "hat_red" });
    p.m_StoreItemSaves.Add(new cSaveDataComponent_Player.cStoreUnlockSaveData { m_sID = "hat_blue" });
    p.m_Resources.Add(new cSaveDataResource { m_SaveDataID = "wood", m_Value = 12.5f, m_SecondaryValue = 3 });
    p.m_Resources.Add(null);
    p.m_Resources.Add(new cSaveDataResource { m_SaveDataID = null, m_Value = 0f, m_SecondaryValue = -8 });
    p.m_Quests.Add(new cSaveDataQuest { m_SaveDataID = "q1", m_State = cSaveDataQuest.eState.ACTIVE, m_Count = 4, m_RewardCollected = true });
    p.m_Quests.Add(new cSaveDataQuest { m_SaveDataID = "q2", m_State = cSaveDataQuest.eState.COMPLETE });
    // As the game writes them: the balance, an upgrade with its steps, a quest not yet started.
    p.m_Resources.Add(new cSaveDataResource { m_SaveDataID = "resource_cash", m_Value = 16777216f, m_SecondaryValue = 0 });
    p.m_Resources.Add(new cSaveDataResource { m_SaveDataID = "resource_speed", m_Value = 2.5f, m_SecondaryValue = 2 });
    p.m_Quests.Add(new cSaveDataQuest { m_SaveDataID = "quest_reach_level_5", m_State = cSaveDataQuest.eState.INACTIVE });
    p.m_LevelSaveData.Add(new cSaveDataLevel { m_LevelID = "level_1", m_LevelPlayedCount = 9 });
    p.m_iCurrency = 999; p.m_Level = 6; p.m_bSeenStoreCTA = true;
    p.m_TimeTrackers.Add(new cSaveDataTimeTracker { m_TrackerID = "session", m_MinutesInTracker = 42, m_LastTimeOpened = TrackerTime });
    return p;
  }

  static cSaveDataComponent_Stats.cSaveDataStats Stats() {
    var s = new cSaveDataComponent_Stats.cSaveDataStats();
    s.m_fThisRunStats[0] = 1f; s.m_fThisSessionStats[0] = 2f; s.m_SaveStats[0] = 3.5f; s.m_SaveStats[49] = -1.25f;
    return s;
  }

  static Quorvin.SaveData.cSaveDataComponent_Achievements.cSaveDataAchievements Achievements() {
    var a = new Quorvin.SaveData.cSaveDataComponent_Achievements.cSaveDataAchievements();
    a.m_AchievementProgressData[0] = 100f; a.m_AchievementProgressData[2] = 33.5f; a.m_AchievementProgressData[127] = 1f;
    return a;
  }

  static cSaveDataComponent_QuorStore.cSaveDataQuorStore Store() {
    var s = new cSaveDataComponent_QuorStore.cSaveDataQuorStore();
    s.m_QuorStoreInventory["coin_pack"] = 1; s.m_QuorStoreInventory["skin_a"] = 2;
    s.m_QuorStoreCurrencies["currency_coins"] = 250;
    s.m_QuorStoreCategories["hats"] = "hat_red"; s.m_QuorStoreCategories["none"] = null;
    s.m_QuorStorePendingPurchases.Add("p1"); s.m_QuorStorePendingPurchases.Add("p1");
    return s;
  }

  static int failures = 0;
  static void Expect(bool ok, string what) {
    if (!ok) { Console.Error.WriteLine("MISMATCH: " + what); failures++; }
  }
  static void Same<T>(T a, T b, string what) { Expect(EqualityComparer<T>.Default.Equals(a, b), what + ": got " + a + ", expected " + b); }
  static void SameArray<T>(T[] a, T[] b, string what) {
    if (a == null || b == null) { Expect(a == b, what + " null"); return; }
    Same(a.Length, b.Length, what + ".Length");
    for (int i = 0; i < Math.Min(a.Length, b.Length); i++) Same(a[i], b[i], what + "[" + i + "]");
  }

  static void CheckPlayer(cSaveDataComponent_Player.cSaveDataPlayer g) {
    var e = Player();
    SameArray(g.m_PlayerSettings, e.m_PlayerSettings, "m_PlayerSettings");
    Same(g.m_HighScore, e.m_HighScore, "m_HighScore");
    Same(g.m_FirstSessionTimeStamp, e.m_FirstSessionTimeStamp, "m_FirstSessionTimeStamp");
    Same(g.m_TimeStamp, e.m_TimeStamp, "m_TimeStamp");
    Same(g.m_LastFreeGiftGiven, e.m_LastFreeGiftGiven, "m_LastFreeGiftGiven");
    Same(g.m_LastFreeGiftIndex, e.m_LastFreeGiftIndex, "m_LastFreeGiftIndex");
    Same(g.m_FreeGiftsRecieved, e.m_FreeGiftsRecieved, "m_FreeGiftsRecieved");
    Same(g.m_nFreeCoinsThreshold, e.m_nFreeCoinsThreshold, "m_nFreeCoinsThreshold");
    Same(g.m_nFreeCoinsGameCount, e.m_nFreeCoinsGameCount, "m_nFreeCoinsGameCount");
    Same(g.m_nOfferWallGems, e.m_nOfferWallGems, "m_nOfferWallGems");
    Same(g.m_sCurrentStoreUnlockItem, e.m_sCurrentStoreUnlockItem, "m_sCurrentStoreUnlockItem");
    Same(g.m_StoreItemSaves.Count, e.m_StoreItemSaves.Count, "m_StoreItemSaves.Count");
    for (int i = 0; i < Math.Min(g.m_StoreItemSaves.Count, e.m_StoreItemSaves.Count); i++) {
      Same(g.m_StoreItemSaves[i].m_bUnlocked, e.m_StoreItemSaves[i].m_bUnlocked, "unlock.m_bUnlocked");
      Same(g.m_StoreItemSaves[i].m_iVideosWatched, e.m_StoreItemSaves[i].m_iVideosWatched, "unlock.m_iVideosWatched");
      Same(g.m_StoreItemSaves[i].m_sID, e.m_StoreItemSaves[i].m_sID, "unlock.m_sID");
    }
    Same(g.m_Resources.Count, e.m_Resources.Count, "m_Resources.Count");
    for (int i = 0; i < Math.Min(g.m_Resources.Count, e.m_Resources.Count); i++) {
      if (e.m_Resources[i] == null) { Expect(g.m_Resources[i] == null, "resource " + i + " should be null"); continue; }
      if (g.m_Resources[i] == null) { Expect(false, "resource " + i + " is null"); continue; }
      Same(g.m_Resources[i].m_SaveDataID, e.m_Resources[i].m_SaveDataID, "resource.m_SaveDataID");
      Same(g.m_Resources[i].m_Value, e.m_Resources[i].m_Value, "resource.m_Value");
      Same(g.m_Resources[i].m_SecondaryValue, e.m_Resources[i].m_SecondaryValue, "resource.m_SecondaryValue");
    }
    Same(g.m_InteractableData.Count, 0, "m_InteractableData.Count");
    Same(g.m_Quests.Count, e.m_Quests.Count, "m_Quests.Count");
    for (int i = 0; i < Math.Min(g.m_Quests.Count, e.m_Quests.Count); i++) {
      Same(g.m_Quests[i].m_SaveDataID, e.m_Quests[i].m_SaveDataID, "quest.m_SaveDataID");
      Same(g.m_Quests[i].m_State, e.m_Quests[i].m_State, "quest.m_State");
      Same(g.m_Quests[i].m_Count, e.m_Quests[i].m_Count, "quest.m_Count");
      Same(g.m_Quests[i].m_RewardCollected, e.m_Quests[i].m_RewardCollected, "quest.m_RewardCollected");
    }
    Same(g.m_LevelSaveData.Count, 1, "m_LevelSaveData.Count");
    if (g.m_LevelSaveData.Count == 1) {
      Same(g.m_LevelSaveData[0].m_LevelID, "level_1", "level.m_LevelID");
      Same(g.m_LevelSaveData[0].m_LevelPlayedCount, 9, "level.m_LevelPlayedCount");
    }
    Same(g.m_iCurrency, e.m_iCurrency, "m_iCurrency");
    Same(g.m_Level, e.m_Level, "m_Level");
    Same(g.m_bSeenStoreCTA, e.m_bSeenStoreCTA, "m_bSeenStoreCTA");
    Same(g.m_TimeTrackers.Count, 1, "m_TimeTrackers.Count");
    if (g.m_TimeTrackers.Count == 1) {
      Same(g.m_TimeTrackers[0].m_TrackerID, "session", "tracker.m_TrackerID");
      Same(g.m_TimeTrackers[0].m_MinutesInTracker, 42, "tracker.m_MinutesInTracker");
      Same(g.m_TimeTrackers[0].m_LastTimeOpened, TrackerTime, "tracker.m_LastTimeOpened");
    }
  }

  static void CheckStore(cSaveDataComponent_QuorStore.cSaveDataQuorStore g) {
    Same(g.m_QuorStoreInventory.Count, 2, "inventory.Count");
    Same(g.m_QuorStoreInventory.ContainsKey("coin_pack") ? g.m_QuorStoreInventory["coin_pack"] : -1, 1, "inventory[coin_pack]");
    Same(g.m_QuorStoreInventory.ContainsKey("skin_a") ? g.m_QuorStoreInventory["skin_a"] : -1, 2, "inventory[skin_a]");
    Expect(g.m_QuorStoreUpgrades != null && g.m_QuorStoreUpgrades.Count == 0, "upgrades empty");
    Same(g.m_QuorStoreCurrencies.Count, 1, "currencies.Count");
    Same(g.m_QuorStoreCurrencies.ContainsKey("currency_coins") ? g.m_QuorStoreCurrencies["currency_coins"] : -1, 250, "currency_coins");
    Same(g.m_QuorStoreCategories.Count, 2, "categories.Count");
    Same(g.m_QuorStoreCategories.ContainsKey("hats") ? g.m_QuorStoreCategories["hats"] : "?", "hat_red", "categories[hats]");
    Expect(g.m_QuorStoreCategories.ContainsKey("none") && g.m_QuorStoreCategories["none"] == null, "categories[none] null");
    Same(g.m_QuorStorePendingPurchases.Count, 2, "pending.Count");
    Same(string.Join(",", g.m_QuorStorePendingPurchases), "p1,p1", "pending");
    Expect(g.m_QuorStoreInventory.GetType() == typeof(cSaveDataComponent_QuorStore.cQuorStoreStrInt), "inventory class");
  }

  static void CheckStats(cSaveDataComponent_Stats.cSaveDataStats g) {
    var e = Stats();
    SameArray(g.m_fThisRunStats, e.m_fThisRunStats, "m_fThisRunStats");
    SameArray(g.m_fThisSessionStats, e.m_fThisSessionStats, "m_fThisSessionStats");
    SameArray(g.m_SaveStats, e.m_SaveStats, "m_SaveStats");
  }

  static void CheckAchievements(Quorvin.SaveData.cSaveDataComponent_Achievements.cSaveDataAchievements g) {
    SameArray(g.m_AchievementProgressData, Achievements().m_AchievementProgressData, "m_AchievementProgressData");
  }

  static byte[] Serialize(object o) {
    var ms = new MemoryStream();
    new BinaryFormatter().Serialize(ms, o);
    return ms.ToArray();
  }

  static byte[] Encrypt(byte[] key, byte[] plain) {
    using (var aes = Aes.Create()) {
      aes.KeySize = 256; aes.Mode = CipherMode.CBC; aes.Padding = PaddingMode.PKCS7; aes.Key = key;
      var iv = new byte[16];
      using (var rng = RandomNumberGenerator.Create()) {
        for (int i = 0; i < 16; i++) { var one = new byte[1]; do { rng.GetBytes(one); } while (one[0] == 0); iv[i] = one[0]; }
      }
      aes.IV = iv;
      var ms = new MemoryStream();
      ms.Write(iv, 0, 16);
      using (var cs = new CryptoStream(ms, aes.CreateEncryptor(), CryptoStreamMode.Write)) cs.Write(plain, 0, plain.Length);
      return ms.ToArray();
    }
  }

  static object Read(byte[] data, byte[] key, bool encrypted) {
    Stream s = new MemoryStream(data);
    if (encrypted) {
      var iv = new byte[16];
      Array.Copy(data, iv, 16);
      var aes = Aes.Create();
      aes.KeySize = 256; aes.Mode = CipherMode.CBC; aes.Padding = PaddingMode.PKCS7; aes.Key = key; aes.IV = iv;
      s = new CryptoStream(new MemoryStream(data, 16, data.Length - 16), aes.CreateDecryptor(), CryptoStreamMode.Read);
    }
    return new BinaryFormatter().Deserialize(s);
  }

  static int Main(string[] args) {
    if (args.Length != 3) { Console.Error.WriteLine("usage: write|check <dir> <keyBase64>"); return 2; }
    string dir = args[1];
    byte[] key = Convert.FromBase64String(args[2]);
    var records = new Dictionary<string, Func<object>> {
      { "player", () => Player() }, { "stats", () => Stats() }, { "achievements", () => Achievements() }, { "store", () => Store() },
    };
    if (args[0] == "write") {
      foreach (var r in records) {
        byte[] plain = Serialize(r.Value());
        File.WriteAllBytes(Path.Combine(dir, "cs_" + r.Key + ".plain"), plain);
        File.WriteAllBytes(Path.Combine(dir, "cs_" + r.Key + ".enc"), Encrypt(key, plain));
      }
      return 0;
    }
    foreach (var r in records.Keys) {
      foreach (bool enc in new[] { false, true }) {
        string path = Path.Combine(dir, "cpp_" + r + (enc ? ".enc" : ".plain"));
        object o;
        try { o = Read(File.ReadAllBytes(path), key, enc); }
        catch (Exception ex) { Console.Error.WriteLine("FAILED to read " + path + ": " + ex); failures++; continue; }
        int before = failures;
        switch (r) {
          case "player": CheckPlayer((cSaveDataComponent_Player.cSaveDataPlayer)o); break;
          case "stats": CheckStats((cSaveDataComponent_Stats.cSaveDataStats)o); break;
          case "achievements": CheckAchievements((Quorvin.SaveData.cSaveDataComponent_Achievements.cSaveDataAchievements)o); break;
          case "store": CheckStore((cSaveDataComponent_QuorStore.cSaveDataQuorStore)o); break;
        }
        Console.WriteLine((failures == before ? "ok   " : "FAIL ") + path);
      }
    }
    return failures == 0 ? 0 : 1;
  }
}
