"""Title, menus, text and choice windows, gauges, cursors, snow, staff roll."""
import random

from svgkit import *
import backgrounds
from fontmetrics import text_width


def _card_frame(w, h, fill, border, r=10, sw=3):
    return (f'<rect x="{sw / 2}" y="{sw / 2}" width="{w - sw}" height="{h - sw}" rx="{r}" '
            f'fill="{fill}" stroke="{border}" stroke-width="{sw}"/>')


def title(lang="ja"):
    defs = (linear("sky", [(0, "#060a1c"), (0.6, "#1d2a55"), (1, "#3b4d82")]) + backgrounds.GLOW
            + linear("ice", [(0, "#5a71a2"), (1, "#cfdcef")])
            + radial("moon", [(0, "#ffffff", 0.8), (0.35, FROST, 0.3), (1, FROST, 0)])
            + blur("soft", 3))
    b = [rect(0, 0, 800, 600, "url(#sky)"), stars(41, 800, 360, 160),
         '<circle cx="640" cy="100" r="110" fill="url(#moon)"/>',
         f'<circle cx="640" cy="100" r="30" fill="{SNOW}"/>',
         ridge(6, 800, 380, 90, 40, "#1b2750"), ridge(12, 800, 410, 40, 30, "#27366a"),
         rect(0, 420, 800, 180, "url(#ice)"),
         backgrounds._casino_on_ice(90, 452, 0.8),
         snowfall(42, 800, 600, 200)]
    # the title, with a soft glow behind it
    b.append(text(60, 150, "Hollowmere", 72, ICE, SERIF, weight="bold", extra='filter="url(#soft)" opacity="0.8"'))
    b.append(text(60, 150, "Hollowmere", 72, SNOW, SERIF, weight="bold"))
    if lang == "en":
        # the subtitle in italics, the rule under it as long as the longer of the two
        sub = "A Wager on the Snowbound Lake"
        sub_w = text_width(sub, 28, SERIF)
        rule = max(330, round(sub_w) + 10)
        b.append(text(64, 198, sub, 28, FROST, SERIF, extra='font-style="italic"'))
        b.append(rect(64, 214, rule, 2, GOLD))
        b.append(snowflake(64 + rule + 11, 214, 12, GOLD, 2))
    else:
        b.append(text(64, 198, "ホロウミア　〜雪湖の賭け〜", 28, FROST))
        b.append(rect(64, 214, 330, 2, GOLD))
        b.append(snowflake(405, 214, 12, GOLD, 2))
    # The bottom edge is left free: the game draws its row of entries there.
    return 800, 600, document(800, 600, "".join(b), defs)


def _button(label, sub, mark, face=JP_FONT):
    w, h = 130, 175
    defs = linear("paper", [(0, "#fbfdff"), (1, "#dbe7f5")])
    b = [_card_frame(w, h, "url(#paper)", GOLD, 12, 4),
         f'<rect x="9" y="9" width="112" height="157" rx="7" fill="none" stroke="{SLATE}" stroke-width="1.5"/>',
         snowflake(65, 62, 30, SLATE, 3),
         f'<circle cx="65" cy="62" r="7" fill="{mark}"/>',
         text(65, 124, label, 19, DEEP, face, anchor="middle", weight="bold"),
         text(65, 148, _fits(sub, 12, SANS, 104), 12, SLATE, SANS, anchor="middle")]
    return w, h, document(w, h, "".join(b), defs)


def graydown():
    return 130, 175, document(130, 175, '<rect x="0" y="0" width="130" height="175" rx="12" fill="#0a0e22" opacity="0.6"/>')


def textwindow():
    w, h = 720, 170
    defs = linear("tw", [(0, "#1a2348", 0.86), (1, "#0c1230", 0.9)])
    b = [f'<rect x="2" y="12" width="716" height="156" rx="14" fill="url(#tw)" stroke="{ICE}" stroke-width="2"/>',
         f'<rect x="9" y="19" width="702" height="142" rx="10" fill="none" stroke="{ICE}" stroke-width="1" opacity="0.35"/>',
         snowflake(690, 40, 9, ICE, 1.5, 0.5)]
    return w, h, document(w, h, "".join(b), defs)


def name_plate():
    """The speaker's plate, a picture of its own drawn only while a speaker is
    named: at (68, 421), on the text window's top edge, behind the name that
    is drawn at (88, 434) in 16-pixel text (at most nine characters, 144 px)."""
    w, h = 216, 40
    b = [f'<path d="M2,2 L202,2 L214,20 L202,38 L2,38 Z" fill="{SLATE}" stroke="{ICE}" stroke-width="1.5"/>',
         rect(8, 33, 180, 1, ICE, 'opacity="0.45"')]
    return w, h, document(w, h, "".join(b))


NAME_PROMPT = {"ja": ("なまえ（全角で4文字まで）　Enterで決定", JP_FONT),
               "en": ("Your name (up to 8 letters), then Enter", SANS)}


def name_field(lang="ja"):
    """Where the player types a name: a box around the entry (at most four
    full-width characters of 18-pixel text, 72 px) and the prompt after it.
    Drawn with its top-left 8 px left of and 5 px above the entry's origin."""
    w, h = 440, 32
    box_w = 104
    gap = 14
    prompt_size = 15
    prompt, face = NAME_PROMPT[lang]
    prompt_w = text_width(prompt, prompt_size, face)
    if box_w + gap + prompt_w > w:
        raise ValueError("the name prompt does not fit beside its box")
    defs = linear("nf", [(0, "#0a1030", 0.92), (1, "#18224a", 0.92)])
    b = [f'<rect x="1" y="1" width="{box_w}" height="30" rx="5" fill="url(#nf)" stroke="{AMBER}" stroke-width="2"/>',
         rect(8, 25, box_w - 14, 1, ICE, 'opacity="0.6"'),
         text(box_w + gap, 22, prompt, prompt_size, FROST, face)]
    return w, h, document(w, h, "".join(b), defs)


def end_cursor():
    return 24, 24, document(24, 24, snowflake(12, 12, 10, SNOW, 2.2) + f'<circle cx="12" cy="12" r="2.5" fill="{AMBER}"/>')


def system_base(save_screen=True):
    defs = linear("bg", [(0, "#0c1230"), (1, "#1e2a52")])
    b = [rect(0, 0, 800, 600, "url(#bg)", 'opacity="0.96"'), snowfall(51, 800, 600, 90, 1, 2.5, 0.35)]
    b.append(f'<rect x="30" y="84" width="740" height="330" rx="12" fill="#0a0f26" opacity="0.6" stroke="{SLATE}" stroke-width="2"/>')
    b.append(f'<rect x="30" y="424" width="740" height="166" rx="12" fill="#0a0f26" opacity="0.6" stroke="{SLATE}" stroke-width="2"/>')
    if save_screen:  # the thumbnail's frame and the line between the slot columns
        b.append(f'<rect x="56" y="432" width="208" height="158" fill="none" stroke="{ICE}" stroke-width="2" opacity="0.6"/>')
        b.append(rect(410, 96, 2, 300, SLATE))
    return 800, 600, document(800, 600, "".join(b), defs)


def _banner(en, ja=None):
    """A heading: the English word, then its Japanese name (if any) after a measured gap."""
    w, h = 320, 60
    gap = 14
    b = [text(4, 44, en, 40, SNOW, SERIF, weight="bold")]
    if ja is not None:
        ja_x = 4 + text_width(en, 40, SERIF, "bold") + gap
        if ja_x + text_width(ja, 22, JP_FONT) > w:
            raise ValueError(f"banner {en} {ja} is wider than {w}")
        b.append(text(f"{ja_x:.1f}", 44, ja, 22, ICE))
    b.append(rect(4, 54, 300, 2, GOLD))
    return w, h, document(w, h, "".join(b))


MENU_WORDS = {
    "ja": {"save_load": "セーブ／ロード", "title": "タイトルへ", "save": "セーブ", "load": "ロード"},
    "en": {"save_load": "Save / Load", "title": "Back to Title", "save": "Save", "load": "Load"},
}
FACE = {"ja": JP_FONT, "en": SANS}


def _fits(label, size, face, room):
    if text_width(label, size, face) > room:
        raise ValueError(f"{label!r} is wider than {room} pixels")
    return label


def menu2(lang="ja"):
    w, h = 160, 80
    words, face = MENU_WORDS[lang], FACE[lang]
    b = [text(8, 28, _fits(words["save_load"], 20, face, 144), 20, SNOW, face),
         text(8, 68, _fits(words["title"], 20, face, 144), 20, SNOW, face),
         rect(8, 39, 144, 1, SLATE)]
    return w, h, document(w, h, "".join(b))


def menu3(lang="ja"):
    w, h = 240, 40
    words, face = MENU_WORDS[lang], FACE[lang]
    b = [text(40, 28, _fits(words["save"], 20, face, 80), 20, SNOW, face, anchor="middle"),
         text(130, 28, _fits(words["load"], 20, face, 80), 20, SNOW, face, anchor="middle"),
         rect(84, 8, 2, 24, SLATE)]
    return w, h, document(w, h, "".join(b))


CONFIG_LABELS = {
    "ja": ["音楽の音量", "効果音の音量", "声の音量", "文字の速さ", "オートの待ち時間", "スキップ", "フルスクリーン"],
    "en": ["Music volume", "Effects volume", "Voice volume", "Text speed", "Auto-read wait", "Skip",
           "Full screen"],
}


def config_items(lang="ja"):
    """The preferences screen's labels, one row of 44 pixels each."""
    labels, face = CONFIG_LABELS[lang], FACE[lang]
    w, h = 260, 44 * len(labels)
    b = []
    for i, label in enumerate(labels):
        b.append(text(8, 44 * i + 29, _fits(label, 20, face, 244), 20, SNOW, face))
        if i:
            b.append(rect(8, 44 * i, 240, 1, SLATE, 'opacity="0.6"'))
    return w, h, document(w, h, "".join(b))


def slider():
    defs = linear("sl", [(0, SLATE), (1, ICE)], 0, 0, 1, 0)
    return 300, 12, document(300, 12, '<rect x="0" y="2" width="300" height="8" rx="4" fill="url(#sl)"/>'
                                     + f'<rect x="0.5" y="2.5" width="299" height="7" rx="3.5" fill="none" stroke="{SNOW}" stroke-width="1" opacity="0.5"/>', defs)


def slider_knob():
    b = [f'<rect x="2" y="2" width="12" height="24" rx="5" fill="{SNOW}" stroke="{GOLD}" stroke-width="2"/>',
         rect(7, 8, 2, 12, SLATE)]
    return 16, 28, document(16, 28, "".join(b))


def cursor():
    b = [f'<path d="M4,8 L22,20 L4,32 Z" fill="{ICE}" stroke="{SNOW}" stroke-width="1.5"/>',
         f'<circle cx="26" cy="20" r="2" fill="{SNOW}"/>']
    return 32, 40, document(32, 40, "".join(b))


def type_cursor():
    defs = linear("tc", [(0, ICE, 0.15), (1, ICE, 0.45)])
    return 80, 40, document(80, 40, f'<rect x="1" y="3" width="78" height="34" rx="6" fill="url(#tc)"/>'
                                   + rect(6, 35, 68, 2, SNOW))


def bar():
    defs = linear("b", [(0, SLATE, 0), (0.5, ICE, 0.8), (1, SLATE, 0)], 0, 0, 1, 0)
    return 800, 8, document(800, 8, rect(0, 3, 800, 2, "url(#b)"), defs)


def select_edge():
    w, h = 256, 40
    b = [rect(0, 0, w, h, "#101735", 'opacity="0.9"'), rect(0, 4, w, 2, ICE, 'opacity="0.8"'),
         rect(0, 34, w, 2, ICE, 'opacity="0.8"')]
    return w, h, document(w, h, "".join(b))


def select_middle():
    w, h = 256, 40
    b = [rect(0, 0, w, h, "#101735", 'opacity="0.9"'), rect(0, 0, 2, h, ICE, 'opacity="0.8"'),
         rect(w - 2, 0, 2, h, ICE, 'opacity="0.8"')]
    return w, h, document(w, h, "".join(b))


def gauge1_frame():
    """Suspicion: a watching eye over a column of four cells (fill at 18,29)."""
    w, h = 64, 90
    b = [f'<rect x="12" y="23" width="40" height="60" rx="5" fill="#0c1230" opacity="0.8" stroke="{ICE}" stroke-width="2"/>',
         f'<path d="M16,12 Q32,-2 48,12 Q32,26 16,12 Z" fill="{SNOW}" stroke="{CROW}" stroke-width="1.5"/>',
         f'<circle cx="32" cy="12" r="5" fill="{SCARF}"/><circle cx="32" cy="12" r="2" fill="{CROW}"/>']
    for k in range(1, 4):
        b.append(rect(14, 29 + 12 * k, 4, 1, ICE))
    return w, h, document(w, h, "".join(b))


def gauge1_fill():
    defs = linear("f", [(0, "#ff5a4a"), (1, "#f5b857")])
    b = [rect(0, 0, 28, 48, "url(#f)")]
    for k in range(1, 4):
        b.append(rect(0, 12 * k - 1, 28, 2, "#5a1a1a", 'opacity="0.7"'))
    return 28, 48, document(28, 48, "".join(b), defs)


def gauge2_frame():
    """Tricks held: a small card mark beside a column of three cells (fill at 24,16)."""
    w, h = 48, 96
    b = [f'<rect x="20" y="12" width="24" height="80" rx="5" fill="#0c1230" opacity="0.8" stroke="{ICE}" stroke-width="2"/>',
         f'<rect x="2" y="14" width="15" height="21" rx="2" fill="{SNOW}" stroke="{SLATE}" stroke-width="1.5"/>',
         text(9.5, 30, "★", 11, SCARF, SANS, anchor="middle")]
    for k in range(1, 3):
        b.append(rect(18, 16 + 24 * k, 4, 1, ICE))
    return w, h, document(w, h, "".join(b))


def gauge2_fill():
    defs = linear("f", [(0, "#e8f4ff"), (1, "#6fa8dc")])
    b = [rect(0, 0, 16, 72, "url(#f)")]
    for k in range(3):
        b.append(f'<path d="M8,{24 * k + 5} L13,{24 * k + 12} L8,{24 * k + 19} L3,{24 * k + 12} Z" fill="#ffffff"/>')
        if k:
            b.append(rect(0, 24 * k - 1, 16, 2, DEEP))
    return 16, 72, document(16, 72, "".join(b), defs)


def snow_flake():
    defs = radial("s", [(0, "#ffffff", 1), (0.5, "#ffffff", 0.6), (1, "#ffffff", 0)])
    return 32, 32, document(32, 32, '<circle cx="16" cy="16" r="15" fill="url(#s)"/>'
                                   + snowflake(16, 16, 11, "#ffffff", 1.6, 0.9), defs)


CREDITS = {"ja": [
    ("ホロウミア ― 雪湖の賭け", None),
    ("", None),
    ("原作・シナリオ", "ホロウミア制作チーム"),
    ("キャラクター", "ミオ　／　カラス　／　源じい"),
    ("グラフィック", "SVG から rsvg-convert で描画"),
    ("音楽・効果音", "SoX による合成"),
    ("ボイス", "eSpeak NG ＋ LAME"),
    ("エンジン", "Hollowmere（C++17 ／ SDL2）"),
    ("フォント", "IPAex ゴシック"),
], "en": [
    ("Hollowmere", None),
    ("A Wager on the Snowbound Lake", None),
    ("Story and Scenario", "The Hollowmere Team"),
    ("Characters", "Mio  /  Karasu  /  Old Gen"),
    ("Graphics", "Drawn in SVG, rendered by rsvg-convert"),
    ("Music and Sound", "Synthesised with SoX"),
    ("Voices", "eSpeak NG + LAME"),
    ("Engine", "Hollowmere (C++17 / SDL2)"),
    ("Fonts", "Gentium Book Basic  /  IPAex Gothic"),
]}


def roll1(lang="ja"):
    w, h = 680, 600
    face = FACE[lang]
    b = [snowflake(340, 30, 18, ICE, 2)]
    y = 84
    for i, (head, name) in enumerate(CREDITS[lang]):
        if name is None:
            if head and i == 0:
                title_face = SERIF if lang == "en" else face
                b.append(text(340, y, _fits(head, 30, title_face, w - 20), 30, SNOW, title_face,
                              anchor="middle", weight="bold"))
            elif head:  # a subtitle under the title
                b.append(text(340, y - 4, _fits(head, 22, SERIF, w - 20), 22, FROST, SERIF,
                              anchor="middle", extra='font-style="italic"'))
            y += 36
            continue
        b.append(text(340, y, head, 17, ICE, face, anchor="middle"))
        b.append(text(340, y + 28, _fits(name, 23, face, w - 20), 23, SNOW, face, anchor="middle"))
        y += 62
    return w, h, document(w, h, "".join(b))


def roll2(lang="ja"):
    w, h = 680, 420
    # the English picture's second line is a farewell of its own, not the first line again
    line2 = {"ja": ("あそんでくれて、ありがとう。", JP_FONT),
             "en": ("…and for spending a winter in Hollowmere.", SERIF)}[lang]
    b = [text(340, 120, "Thank you for playing", 34, SNOW, SERIF, anchor="middle", weight="bold"),
         text(340, 180, line2[0], 24, FROST, line2[1], anchor="middle",
              extra='font-style="italic"' if lang == "en" else ""),
         snowflake(340, 260, 34, GOLD, 3),
         text(340, 350, "Hollowmere", 22, ICE, SERIF, anchor="middle")]
    return w, h, document(w, h, "".join(b))


def _nested(width, height, picture):
    """Another picture's SVG drawn inside this one, scaled to width x height."""
    w, h, svg = picture()
    inner = svg.split("\n", 1)[1] if svg.startswith("<?xml") else svg
    return inner.replace(f'width="{w}" height="{h}"', f'x="0" y="0" width="{width}" height="{height}"', 1)


def ending_card(picture):
    """The endings screen's card of a seen ending: its last scene, framed."""
    w, h = 200, 150
    b = [_nested(w, h, picture),
         f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="6" fill="none" '
         f'stroke="{GOLD}" stroke-width="3"/>']
    return w, h, document(w, h, "".join(b))


def ending_blank():
    """The endings screen's card of an ending not seen yet."""
    w, h = 200, 150
    defs = linear("paper", [(0, "#2a3560"), (1, "#131a36")])
    b = [_card_frame(w, h, "url(#paper)", SLATE, 6, 3),
         snowflake(100, 64, 26, SLATE, 3),
         text(100, 126, "？", 22, ICE, anchor="middle")]
    return w, h, document(w, h, "".join(b), defs)


def icon():
    defs = linear("i", [(0, "#1d2a55"), (1, "#0b1026")])
    b = [f'<rect x="2" y="2" width="60" height="60" rx="12" fill="url(#i)" stroke="{GOLD}" stroke-width="3"/>',
         snowflake(32, 30, 20, SNOW, 3.2), f'<circle cx="32" cy="30" r="5" fill="{AMBER}"/>',
         rect(10, 50, 44, 3, ICE)]
    return 64, 64, document(64, 64, "".join(b), defs)


PICTURES = {
    "img/system/titlebg.png": title,
    "img/system/test1.png": lambda: _button("はじめから", "NEW GAME", SCARF),
    "img/system/test2.png": lambda: _button("つづきから", "LOAD", AMBER),
    "img/system/graydown.png": graydown,
    "img/system/textwindow0.png": textwindow,
    "img/system/nameplate.png": name_plate,
    "img/system/namefield.png": name_field,
    "img/system/end_cursor.png": end_cursor,
    "img/system/system_base.png": system_base,
    "img/system/menu.png": lambda: _banner("MENU", "メニュー"),
    "img/system/save.png": lambda: _banner("SAVE", "セーブ"),
    "img/system/load.png": lambda: _banner("LOAD", "ロード"),
    "img/system/menu2.png": menu2,
    "img/system/config.png": lambda: _banner("SETTINGS", "設定"),
    "img/system/config_base.png": lambda: system_base(save_screen=False),
    "img/system/config_items.png": config_items,
    "img/system/slider.png": slider,
    "img/system/slider_knob.png": slider_knob,
    "img/system/menu3.png": menu3,
    "img/system/cursor.png": cursor,
    "img/system/type_cursor.png": type_cursor,
    "img/system/bar.png": bar,
    "img/system/selectwindow0.png": select_edge,
    "img/system/selectwindow1.png": select_middle,
    "img/system/gauge1_1.png": gauge1_frame,
    "img/system/gauge1_2.png": gauge1_fill,
    "img/system/gauge2_1.png": gauge2_frame,
    "img/system/gauge2_2.png": gauge2_fill,
    "img/effect/snow.png": snow_flake,
    "img/system/roll1.png": roll1,
    "img/system/roll2.png": roll2,
    "img/system/icon.png": icon,
    "img/system/ending2.png": lambda: ending_card(backgrounds.station),
    "img/system/ending3.png": lambda: ending_card(backgrounds.dawn),
    "img/system/ending4.png": lambda: ending_card(backgrounds.spring),
    "img/system/ending_blank.png": ending_blank,
}

# The pictures that carry words, drawn again in English.
PICTURES_EN = {
    "img/system/titlebg.png": lambda: title("en"),
    "img/system/test1.png": lambda: _button("New Game", "from the start", SCARF, SERIF),
    "img/system/test2.png": lambda: _button("Continue", "from a save", AMBER, SERIF),
    "img/system/namefield.png": lambda: name_field("en"),
    "img/system/menu.png": lambda: _banner("MENU"),
    "img/system/save.png": lambda: _banner("SAVE"),
    "img/system/load.png": lambda: _banner("LOAD"),
    "img/system/menu2.png": lambda: menu2("en"),
    "img/system/config.png": lambda: _banner("SETTINGS"),
    "img/system/config_items.png": lambda: config_items("en"),
    "img/system/menu3.png": lambda: menu3("en"),
    "img/system/roll1.png": lambda: roll1("en"),
    "img/system/roll2.png": lambda: roll2("en"),
}
