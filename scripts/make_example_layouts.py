#!/usr/bin/env python3
"""Writes the layouts of the keyboard page and the level-map example scene, which
repeat one shape per key and per map anchor: assets/templates/ui/pages/KeyboardPage.json,
assets/templates/ui/map/*.json and assets/scenes/{Keyboard,LevelMap}.json.
Plain Python; run it again after changing it (scripts/jsonfmt lays the files out)."""
import json
import math
import os
import subprocess

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ASSETS = os.path.join(ROOT, "assets")

INK = "#1B2540"
KEY = "#F4F6FB"
SPECIAL = "#8FA3C8"
PANEL = "#2B3A67"


def rect(amin, amax, size, pos=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full():
    return rect((0, 0), (1, 1), (0, 0))


def image(colour, sprite="ui/sprites/Rounded.json", raycast=True):
    c = {"type": "Image", "colour": colour, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
        c["imageType"] = "Sliced"
    return c


def label(text, size, colour="#FFFFFF", bold=True, align="MiddleCenter"):
    return {"type": "Label", "text": text, "fontSize": size, "bold": bold, "alignment": align, "colour": colour,
            "raycastTarget": False, "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow"}


def obj(name, transform, components=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["transform"] = transform
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def write(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f)
    subprocess.run([os.path.join(ROOT, "scripts", "jsonfmt"), path], check=True)


# ---------------------------------------------------------------- keyboard

SYMBOL_NAMES = {"-": "Minus", "/": "Slash", ":": "Colon", ";": "Semicolon", "(": "LeftParen", ")": "RightParen",
                "&": "Ampersand", "@": "At", '"': "Quote", ".": "Period", ",": "Comma", "?": "Question",
                "!": "Exclaim", "'": "Apostrophe", "*": "Star", "+": "Plus", "=": "Equals"}
KEY_W, KEY_H, SPACING = 96, 150, 10
ROW_H, ROW_GAP, PAD = 150, 18, 20


def key_name(ch):
    return "Key " + (ch.upper() if ch.isalnum() else SYMBOL_NAMES[ch])


def letter_key(ch, path):
    name = key_name(ch)
    me = f"{path}/{name}"
    return obj(name, rect((0, 1), (0, 1), (KEY_W, KEY_H)), [
        image(KEY),
        {"type": "cKeyboardLetterKey", "m_Type": "LETTER", "m_Letter": ch, "m_LetterText": f"{me}/Letter#Label",
         "m_PressedText": f"{me}/Pressed/Text#Label", "m_Pressed": f"{me}/Pressed"},
    ], [
        obj("Letter", full(), [label(ch, 66, INK)]),
        # The bubble a finger does not hide: the key, larger, above the key.
        obj("Pressed", rect((0.5, 0.5), (0.5, 0.5), (132, 176), (0, 150)), [image("#FFFFFF", raycast=False)], [
            obj("Text", full(), [label(ch, 96, INK)]),
        ], active=False),
    ])


def special_key(name, width, component, children, colour=SPECIAL):
    return obj(name, rect((0, 1), (0, 1), (width, KEY_H)), [image(colour), component], children)


def icon(sprite, size=84):
    return obj("Icon", rect((0.5, 0.5), (0.5, 0.5), (size, size)),
               [{"type": "Image", "colour": "#FFFFFF", "raycastTarget": False, "sprite": sprite}])


def row(name, index, keys, active=True):
    return obj(name, rect((0, 1), (1, 1), (0, ROW_H), (0, -PAD - index * (ROW_H + ROW_GAP)), (0.5, 1)),
               [{"type": "HorizontalLayoutGroup", "padding": [PAD, PAD, 0, 0], "spacing": SPACING,
                 "childAlignment": "UpperCenter"}], keys, active)


def back_key(path):
    return special_key("Key Back", 146, {"type": "cKeyboardBackKey", "m_Type": "BACK"},
                       [icon("ui/sprites/Backspace.json")])


def keyboard_page():
    panel = "Content/Panel"
    rows = []
    letters = []
    alphabet = ["qwertyuiop", "asdfghjkl", "zxcvbnm"]
    numbers = ["1234567890", "-/:;()&@\"", ".,?!'*+="]
    for i, chars in enumerate(alphabet):
        path = f"{panel}/Letters {i + 1}"
        keys = [letter_key(c, path) for c in chars]
        letters += [f"{path}/{key_name(c)}#cKeyboardLetterKey" for c in chars]
        if i == 2:
            shift = special_key("Key Shift", 146, {
                "type": "cKeyboardShiftKey", "m_Type": "SHIFT", "m_CapsImage": f"{path}/Key Shift/Icon#Image",
                "m_CapsOffSprite": "ui/sprites/ShiftOff.json", "m_CapsOnSprite": "ui/sprites/ShiftOn.json"},
                [icon("ui/sprites/ShiftOff.json")])
            keys = [shift] + keys + [back_key(path)]
        rows.append(row(f"Letters {i + 1}", i, keys))
    for i, chars in enumerate(numbers):
        path = f"{panel}/Numbers {i + 1}"
        keys = [letter_key(c, path) for c in chars]
        if i == 2:
            keys.append(back_key(path))
        rows.append(row(f"Numbers {i + 1}", i, keys, active=False))
    bottom = f"{panel}/Bottom"
    rows.append(row("Bottom", 3, [
        special_key("Key Switch", 200, {"type": "cKeyboardSwitchKey", "m_Type": "SWITCH",
                                        "m_Text": f"{bottom}/Key Switch/Text#Label",
                                        "m_NumbersText": "123", "m_AlphabetText": "ABC"},
                    [obj("Text", full(), [label("123", 56)])]),
        special_key("Key Space", 400, {"type": "cKeyboardSpaceKey", "m_Type": "SPACE"},
                    [obj("Text", full(), [label("space", 50, "#6A7797", bold=False)])], KEY),
        special_key("Key Return", 200, {"type": "cKeyboardKey", "m_Type": "RETURN"},
                    [obj("Text", full(), [label("CLEAR", 48)])], "#35C464"),
    ]))
    page = obj("KeyboardPage", full(), [
        {"type": "cPage", "m_Page": "KEYBOARD_SCREEN", "m_AnimatorController": "anim/ui/PageController.json"},
    ], [
        obj("Content", full(), [
            {"type": "cKeyboard", "m_AlphabetLetters": letters,
             "m_AlphabetRows": [f"{panel}/Letters {i + 1}" for i in range(3)],
             "m_NumberRows": [f"{panel}/Numbers {i + 1}" for i in range(3)]},
        ], [
            obj("Panel", rect((0, 0), (1, 0), (0, 4 * ROW_H + 3 * ROW_GAP + 2 * PAD + 40), (0, 0), (0.5, 0)),
                [image(PANEL, sprite=None)], rows),
        ]),
    ])
    write("templates/ui/pages/KeyboardPage.json", page)


def example_scene_base(camera_colour):
    return [
        {"name": "UICamera", "components": [{"type": "CameraComponent", "clearColour": camera_colour, "cullingMask": 0}]},
        {"name": "InputManager", "components": [{"type": "EventSystem"}, {"type": "cInputManager", "m_SwipeDirection": "BOTH"}]},
    ]


def ui_root(children, name="UI", sort=0):
    return obj(name, full(), [
        {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortOrder": sort},
        {"type": "CanvasScaler", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
         "matchWidthOrHeight": 0},
    ], children)


def keyboard_scene():
    objects = example_scene_base("#14213D")
    # The pages take their places at the front of the UI canvas: what the example
    # shows around the page lives on a canvas of its own, drawn first.
    objects.append(ui_root([], "UI"))
    objects.append(ui_root([
        obj("Example", full(), None, [
            obj("Background", full(), [image("#14213D", sprite=None)]),
            obj("Title", rect((0, 1), (1, 1), (-120, 140), (0, -80), (0.5, 1)),
                [label("TYPE <color=#FFD23F>YOUR NAME</color>", 84)]),
            obj("TextBox", rect((0.5, 1), (0.5, 1), (900, 170), (0, -300), (0.5, 1)), [image("#F4F6FB")], [
                obj("TypedText", rect((0, 0), (1, 1), (-60, 0)), [label("", 80, INK, align="MiddleLeft")]),
            ]),
            obj("Hint", rect((0, 1), (1, 1), (-80, 90), (0, -500), (0.5, 1)),
                [label("Several fingers type at once; hold back to delete.", 36, "#C9D4FF", bold=False)]),
        ]),
    ], "ExampleCanvas", -1))
    objects.append({"name": "UIManager", "components": [{
        "type": "cUIManager", "m_SafeBorderScaling": [1, 1, 1, 1],
        "m_PageDrawOrder": [{"m_Type": "KEYBOARD_SCREEN", "m_Prefab": "templates/ui/pages/KeyboardPage.json"}]}]})
    objects.append({"name": "KeyboardExample", "components": [
        {"type": "cKeyboardExample", "m_Text": "ExampleCanvas/Example/TextBox/TypedText#Label", "m_MaxLength": 18}]})
    write("scenes/Keyboard.json", {"objects": objects})


# ---------------------------------------------------------------- level map

# The map: a winding road up the island, a gate after every fifth level.
MAP_LEVELS = 30
MAP_STEP = 190        # canvas units between anchors along the road
MAP_SWING = 260       # how far the road swings left and right
MAP_BOTTOM = 200


def map_anchor_types():
    types = []
    for i in range(MAP_LEVELS):
        types.append("LEVEL")
        if i % 5 == 4 and i != MAP_LEVELS - 1:
            types.append("GATE")
    types.append("UNLOCKABLE")
    return types


def node_templates():
    write("templates/ui/map/LevelNode.json", obj("LevelNode", rect((0.5, 0.5), (0.5, 0.5), (150, 150)), [
        {"type": "Image", "colour": "#FFFFFF", "raycastTarget": True, "sprite": "ui/sprites/Circle.json"},
        {"type": "Button", "targetGraphic": "#Image"},
        {"type": "cMapLevelButton", "m_Type": "LEVEL", "m_LevelNumberText": "Number#Label", "m_Button": "#Button",
         "m_Face": "#Image", "m_Lock": "Lock"},
    ], [
        obj("Number", full(), [label("1", 64, INK)]),
        obj("Lock", rect((1, 0), (1, 0), (70, 70), (-14, 14)),
            [{"type": "Image", "colour": "#FFFFFF", "raycastTarget": False, "sprite": "ui/sprites/Lock.json"}]),
    ]))
    write("templates/ui/map/GateNode.json", obj("GateNode", rect((0.5, 0.5), (0.5, 0.5), (300, 90)), [
        image("#E74C3C", raycast=False),
        {"type": "cScrollNodeBase", "m_Type": "GATE"},
    ], [obj("Text", full(), [label("GATE", 52)])]))
    write("templates/ui/map/UnlockableNode.json", obj("UnlockableNode", rect((0.5, 0.5), (0.5, 0.5), (190, 190)), [
        {"type": "Image", "colour": "#FFD23F", "raycastTarget": False, "sprite": "ui/sprites/Circle.json"},
        {"type": "cScrollNodeBase", "m_Type": "UNLOCKABLE"},
    ], [obj("Icon", rect((0.5, 0.5), (0.5, 0.5), (120, 120)),
            [{"type": "Image", "colour": "#FFFFFF", "raycastTarget": False, "sprite": "ui/sprites/Coin.json"}])]))


def level_map_scene():
    node_templates()
    types = map_anchor_types()
    anchors, lines = [], []
    content = "UI/Map/View/Content"
    for i, t in enumerate(types):
        y = MAP_BOTTOM + i * MAP_STEP
        x = round(MAP_SWING * math.sin(i * 0.7))
        if t == "GATE":
            x = 0
        anchors.append(obj(f"Anchor {i}", rect((0.5, 0), (0.5, 0), (160, 160), (x, y)),
                           [{"type": "cScrollNodeHolder", "m_Type": t}]))
    for i in range(len(types) - 1):
        lines.append(obj(f"Road {i}", rect((0.5, 0), (0.5, 0), (10, 10)), [
            {"type": "UiLineRenderer", "colour": "#F2E3B3", "width": 24},
            {"type": "cScrollLinePath", "m_LineRenderer": f"{content}/Road {i}#UiLineRenderer", "m_nLineSteps": 12,
             "a": f"{content}/Anchor {i}", "b": f"{content}/Anchor {i + 1}"},
        ]))
    length = MAP_BOTTOM * 2 + (len(types) - 1) * MAP_STEP
    objects = example_scene_base("#1E6FA8")
    objects.append(ui_root([
        obj("Map", full(), None, [
            obj("Background", full(), [image("#2E86C1", sprite=None)]),
            # Between the title bar (180 units) and the status bar (200 units).
            obj("View", rect((0, 0), (1, 1), (0, -380), (0, 10)), [
                image("#3FA34D", sprite=None),
                {"type": "RectMask"},
                {"type": "ScrollRect", "content": f"{content}", "horizontal": False, "vertical": True,
                 "movementType": "Clamped"},
                {"type": "cScrollViewScroller", "m_ScrollRect": "UI/Map/View#ScrollRect",
                 "m_ScrollRectRectTrans": "UI/Map/View", "m_ScrollStyle": "Vertical",
                 "m_AutoScrollDurationLimits": [0.25, 1.2]},
            ], [
                obj("Content", rect((0, 0), (1, 0), (0, length), (0, 0), (0.5, 0)), None, lines + anchors),
            ]),
            obj("TitleBar", rect((0, 1), (1, 1), (0, 180), (0, 0), (0.5, 1)), [image("#14213D", sprite=None)], [
                obj("Title", rect((0, 0), (1, 1), (-120, 0)), [label("ISLAND <color=#FFD23F>MAP</color>", 96)]),
            ]),
            obj("StatusBar", rect((0, 0), (1, 0), (0, 200), (0, 0), (0.5, 0)), [image("#14213D", sprite=None)], [
                obj("Status", rect((0, 0), (1, 1), (-120, 0)), [label("LEVEL 1", 72)]),
            ]),
            obj("MapPooler", rect((0, 0), (0, 0), (0, 0)), [
                {"type": "cScrollNodePooler", "m_ScrollView": "UI/Map/View#cScrollViewScroller",
                 "m_NodePrefabs": ["templates/ui/map/LevelNode.json", "templates/ui/map/GateNode.json",
                                   "templates/ui/map/UnlockableNode.json"],
                 "m_fHolderSizeBuffer": 120,
                 "m_HolderList": [f"{content}/Anchor {i}#cScrollNodeHolder" for i in range(len(types))]},
            ]),
        ]),
    ]))
    objects.append({"name": "LevelMapExample", "components": [
        {"type": "cLevelMapExample", "m_Pooler": "UI/Map/MapPooler#cScrollNodePooler",
         "m_Status": "UI/Map/StatusBar/Status#Label", "m_nCurrentLevel": 11}]})
    write("scenes/LevelMap.json", {"objects": objects})


if __name__ == "__main__":
    keyboard_page()
    keyboard_scene()
    level_map_scene()
