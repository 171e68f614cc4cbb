#!/usr/bin/env python3
"""Writes the menu scene (content/scenes/MainMenu.json) and the templates of its list rows
(MapItemButton, RoomRow, MapRow). Standard library only; the same code always writes the same
files. Layout is for a 1280 x 720 reference screen, scaled to the window."""
import copy
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")

# Cartoon palette: bright buttons with white bold labels on a dark translucent card.
ORANGE = "#FF8A1EFF"
GREEN = "#3DBB4EFF"
BLUE = "#2F8FE8FF"
PURPLE = "#9B5DE5FF"
YELLOW = "#F7C431FF"
PINK = "#F0588CFF"
TEAL = "#24B3A8FF"
GREY = "#56606EFF"
RED = "#E0483CFF"
CARD = "#1B2233D8"
BAR = "#141A28E6"
WHITE = "#FFFFFFFF"
INK = "#20263AFF"


def rect(amin=(0, 0), amax=(1, 1), pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def at(x, y, w, h, ax=0.5, ay=0.5, px=None, py=None):
    """A fixed-size control anchored at (ax, ay) of its parent, offset by (x, y)."""
    return rect((ax, ay), (ax, ay), (ax if px is None else px, ay if py is None else py), (x, y), (w, h))


def fill(left=0, bottom=0, right=0, top=0):
    """Stretched over the parent with margins."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [(left - right) / 2, (bottom - top) / 2],
            "sizeDelta": [-(left + right), -(bottom + top)]}


def image(color, sprite="RoundedRect", raycast=True):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
        c["imageType"] = "Sliced"
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(value, size=22, color=WHITE, align="MiddleCenter", bold=True, overflow=True):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    if overflow:
        c["horizontalOverflow"] = "Overflow"
    return c


def node(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def label(name, value, rt, size=22, color=WHITE, align="MiddleCenter", bold=True, overflow=True):
    return node(name, [rt, text(value, size, color, align, bold, overflow)])


def call(target, method, argument=None):
    c = {"target": target, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def button(name, caption, rt, color, calls, size=24, children=None, active=True):
    kids = [label("Label", caption, fill(8, 4, 8, 4), size)] + (children or [])
    return node(name, [rt, image(color), {"type": "Button", "onClick": calls}], kids, active)


def input_field(name, rt, placeholder, end_edit=None, limit=24):
    field = {"type": "InputField", "textComponent": f"{{self}}/Text", "placeholder": f"{{self}}/Placeholder",
             "characterLimit": limit}
    if end_edit:
        field["onEndEdit"] = end_edit
    return node(name, [rt, image("#FFFFFFFF"), field], [
        label("Placeholder", placeholder, fill(14, 2, 14, 2), 20, "#8A93A6FF", "MiddleLeft", False, False),
        label("Text", "", fill(14, 2, 14, 2), 20, INK, "MiddleLeft", False, False),
    ])


def resolve(o, path=None):
    """Replaces {self} in references with the object's own path. A scene's paths start with the
    root's name; a template's start below its root (path None for a scene root, "" for a
    template root)."""
    if path is None:
        here = o["name"]
    elif path == "" and "root" in o:
        here = ""
    else:
        here = o["name"] if not path else path + "/" + o["name"]
    for c in o.get("components", []):
        for k, v in list(c.items()):
            if isinstance(v, str) and "{self}" in v:
                c[k] = v.replace("{self}", here)
    o.pop("root", None)
    for ch in o.get("children", []):
        resolve(ch, here)


# ---- screens --------------------------------------------------------------------------------

ROOTPATH = "Menu"
SCREENS = ROOTPATH + "/Screens"


def sp(*parts):
    return "/".join((SCREENS,) + parts)


def top_bar(screen, title):
    return node("TopBar", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 84)), image(BAR, None)], [
        button("Back", "< Back", at(24, -14, 150, 56, 0, 1, 0, 1), GREY,
               [call(sp(screen), "OnBackButtonClick")], 24),
        label("Title", title, at(0, -14, 700, 56, 0.5, 1, 0.5, 1), 34),
    ])


def card(name, rt, children, color=CARD, active=True):
    return node(name, [rt, image(color)], children, active)


def screen(name, component, title, children, active=False, camera=None):
    comps = [fill(), component]
    if camera:
        component["cameraPose"] = "Stage/CameraPoints/" + camera
    return node(name, comps, [top_bar(name, title)] + children, active)


def coming_screen(name, comp_type, title, what):
    return screen(name, {"type": comp_type}, title, [
        card("Card", at(0, -30, 760, 300), [
            label("Heading", "Coming soon", at(0, 90, 600, 60), 40, YELLOW),
            label("What", what, at(0, -20, 660, 150), 24, WHITE, "MiddleCenter", False, False),
        ]),
    ], camera="Side")


def main_menu():
    big = lambda name, caption, y, color, method: button(
        name, caption, at(-40, y, 360, 74, 1, 0.5, 1, 0.5), color, [call(sp("MainMenu"), method)], 26)
    small = lambda name, caption, x, color, calls: button(
        name, caption, at(x, 20, 150, 46, 0, 0, 0, 0), color, calls, 18)
    comp = {"type": "MainMenuScreen",
            "CameraPosForThisScreen": "Stage/CameraPoints/MainMenu",
            "playerPosForThisScreen": "Stage/PlayerPoints/MainMenu",
            "playerNamePlaceHolder": sp("MainMenu", "NameCard", "NameInput", "Placeholder"),
            "playerNameInput": sp("MainMenu", "NameCard", "NameInput"),
            "playerShopPreview": "Stage/PlayerPreview",
            "gameVersionLabel": sp("MainMenu", "Version"),
            "rateButton": sp("MainMenu", "Links", "Rate"),
            "nameSuggestionWidget": sp("MainMenu", "NameSuggestion"),
            "namesDropDown": sp("MainMenu", "NameSuggestion", "Names"),
            "connectionFailedPanel": sp("MainMenu", "ConnectionFailedPanel"),
            "connectionFailedReason": sp("MainMenu", "ConnectionFailedPanel", "Box", "Reason")}
    level = node("PlayerLevelWidget", [at(24, -124, 360, 56, 0, 1, 0, 1), image(CARD),
                                       {"type": "PlayerLevelWidget",
                                        "progressLine": sp("MainMenu", "PlayerLevelWidget", "Bar", "Fill"),
                                        "playerLevelLabel": sp("MainMenu", "PlayerLevelWidget", "Badge", "Level")}], [
        node("Badge", [at(8, 0, 44, 44, 0, 0.5, 0, 0.5), image(YELLOW)], [
            label("Level", "1", fill(), 24, INK)]),
        label("Caption", "LEVEL", at(64, 12, 120, 20, 0, 0.5, 0, 0.5), 14, "#C9D2E3FF", "MiddleLeft"),
        node("Bar", [at(64, -8, 280, 16, 0, 0.5, 0, 0.5), image("#0C1020FF"), {"type": "RectMask"}], [
            node("Fill", [at(0, 0, 280, 16, 0, 0.5, 0, 0.5), image(GREEN, raycast=False)])]),
    ])
    name_panel = card("NameCard", at(24, -20, 360, 92, 0, 1, 0, 1), [
        label("Caption", "YOUR NAME", at(16, -8, 200, 22, 0, 1, 0, 1), 14, "#C9D2E3FF", "MiddleLeft"),
        input_field("NameInput", at(0, -12, 328, 44, 0.5, 0.5, 0.5, 0.5), "Type your name",
                    [call(sp("MainMenu"), "OnEndNameInputEdit")], 20),
    ])
    suggestion = card("NameSuggestion", at(0, 0, 460, 240), [
        label("Question", "Play under one of these names?", at(0, 70, 420, 40), 24),
        node("Names", [at(0, 10, 300, 48), image(WHITE),
                       {"type": "Dropdown", "options": ["Bouncy Bob", "Rocket Rita", "Captain Crumb", "Pixel Pete"],
                        "captionText": sp("MainMenu", "NameSuggestion", "Names", "Caption")}], [
            label("Caption", "Bouncy Bob", fill(12, 0, 12, 0), 20, INK, "MiddleLeft", False)]),
        button("Yes", "Yes", at(-80, -70, 140, 52), GREEN, [call(sp("MainMenu"), "OnTemplateNameYes")]),
        button("No", "No", at(80, -70, 140, 52), GREY, [call(sp("MainMenu"), "OnTemplateNameNo")]),
    ], color="#232C42F6", active=False)
    failed = node("ConnectionFailedPanel", [fill(), image("#000000A0", None)], [
        card("Box", at(0, 0, 560, 260), [
            label("Title", "No connection", at(0, 80, 500, 50), 34, "#FF9E8FFF"),
            label("Reason", "Connection fail, try again", at(0, 0, 500, 90), 22, WHITE, "MiddleCenter", False, False),
            button("Ok", "OK", at(0, -84, 180, 56), BLUE, [call(sp("MainMenu"), "CloseConnectionFailedPanel")]),
        ], color="#2A1E2CF4")], active=False)
    checker = sp("MainMenu", "NewVersionChecker")
    update = node("NewVersionChecker", [fill(), {"type": "NewVersionChecker"}], [
        node("UpdatePanel", [fill(), image("#000000A0", None)], [
            card("Box", at(0, 0, 560, 260), [
                label("Text", "New version available.\nIt's better to update", at(0, 40, 500, 110), 26, WHITE,
                      "MiddleCenter", False, False),
                button("Update", "Update", at(-110, -84, 200, 56), GREEN, [call(checker, "UpdateBtnClick")]),
                button("NotNow", "Not now", at(110, -84, 200, 56), GREY, [call(checker, "NoThanksBtn")]),
            ], color="#232C42F6")], active=False)])
    banner_path = sp("MainMenu", "NewGameBanner")
    banner = node("NewGameBanner", [at(24, 90, 410, 150, 0, 0, 0, 0),
                                    {"type": "NewGameBanner", "window": banner_path + "/Window",
                                     "previewImage": banner_path + "/Window/Preview",
                                     "gameTitle": banner_path + "/Window/Title"}], [
        card("Window", fill(), [
            node("Preview", [at(10, 0, 130, 130, 0, 0.5, 0, 0.5), image("#FFFFFFFF", None, False)]),
            label("Caption", "Our new game", at(150, -10, 220, 22, 0, 1, 0, 1), 14, "#C9D2E3FF", "MiddleLeft"),
            label("Title", "", at(150, -36, 220, 30, 0, 1, 0, 1), 20, WHITE, "MiddleLeft", True, False),
            button("Try", "Try", at(150, 12, 144, 44, 0, 0, 0, 0), GREEN, [call(banner_path, "OnTryBtn")], 18),
            button("Hide", "Hide", at(302, 12, 98, 44, 0, 0, 0, 0), GREY, [call(banner_path, "OnHideBtn")], 18),
        ], active=False)])
    promo_path = sp("MainMenu", "AdsWidget")
    promo = node("AdsWidget", [at(24, -196, 340, 170, 0, 1, 0, 1),
                               {"type": "AdsWidget", "container": promo_path + "/Window/Apps",
                                "window": promo_path + "/Window"}], [
        card("Window", fill(), [
            label("Caption", "Ads\nOur other games :)", at(12, -8, 300, 40, 0, 1, 0, 1), 14, "#C9D2E3FF",
                  "UpperLeft", True, False),
            button("Close", "X", at(-8, -8, 36, 36, 1, 1, 1, 1), GREY, [call(promo_path, "Close")], 18),
            node("Apps", [rect((0, 0), (1, 0), (0, 0), (12, 14), (-24, 96)),
                          {"type": "HorizontalLayoutGroup", "spacing": 16, "childControlWidth": False,
                           "childControlHeight": False, "childForceExpandWidth": False,
                           "childForceExpandHeight": False}]),
        ], active=False)])
    review_path = sp("MainMenu", "ReviewGameWidget")
    review = node("ReviewGameWidget", [fill(), {"type": "ReviewGameWidget", "window": review_path + "/RatePanel"}], [
        node("RatePanel", [fill(), image("#000000A0", None)], [
            card("Box", at(0, 0, 600, 240), [
                label("Question", "Do you like the game? Rate it in the store!", at(0, 50, 560, 80), 26, WHITE,
                      "MiddleCenter", True, False),
                button("Yes", "Rate", at(-190, -70, 170, 56), GREEN, [call(review_path, "OnBtnYes")]),
                button("Later", "Later", at(0, -70, 170, 56), BLUE, [call(review_path, "OnBtnLater")]),
                button("Never", "Never", at(190, -70, 170, 56), GREY, [call(review_path, "OnBtnNever")]),
            ], color="#232C42F6")], active=False)])
    return node("MainMenu", [fill(), comp], [
        name_panel,
        level,
        node("Logo", [at(0, -22, 420, 96, 0.5, 1, 0.5, 1)], [
            label("Shadow", "TOY RUMBLE", at(4, -4, 420, 96), 64, "#00000066"),
            label("Text", "TOY RUMBLE", at(0, 0, 420, 96), 64, YELLOW)]),
        button("Settings", "Settings", at(-24, -24, 150, 56, 1, 1, 1, 1), GREY,
               [call("Menu/ScreenManager", "ShowScreenNamed", "settingsScreen")], 22),
        button("Highscores", "Best players", at(-186, -24, 190, 56, 1, 1, 1, 1), GREY,
               [call("Menu/ScreenManager", "ShowScreenNamed", "highscoresScreen")], 22),
        big("Multiplayer", "PLAY ONLINE", 170, ORANGE, "OnMultiplayerBtnClick"),
        big("SingleMode", "SINGLE PLAY", 84, GREEN, "OnSingleModeBtnClick"),
        big("FunPhysics", "FUN PHYSICS", -2, PURPLE, "OnFunPhysicsModeBtnClick"),
        big("Shop", "SHOP", -88, BLUE, "OnShopBtnClick"),
        big("Gambling", "WHEEL OF FORTUNE", -174, PINK, "OpenGamblingScreen"),
        button("Bank", "Coins", at(-212, 20, 160, 52, 1, 0, 1, 0), YELLOW,
               [call("Menu/ScreenManager", "ShowScreenNamed", "bankScreen")], 22),
        button("FreeCoins", "Free coins", at(-40, 20, 160, 52, 1, 0, 1, 0), TEAL,
               [call("Menu/ScreenManager", "ShowScreenNamed", "freeMoneyScreen")], 22),
        node("Links", [at(24, 20, 480, 46, 0, 0, 0, 0),
                       {"type": "HorizontalLayoutGroup", "spacing": 10, "childControlWidth": False,
                        "childControlHeight": False, "childForceExpandWidth": False,
                        "childForceExpandHeight": False}], [
            small("Rate", "Rate us", 0, GREY, [call(sp("MainMenu"), "OnRateAppBtn")]),
            small("Community", "Community", 0, GREY, [call(sp("MainMenu"), "OnFacebookBtn")]),
            small("Privacy", "Privacy", 0, GREY, [call(sp("MainMenu"), "OnPrivacyBtn")])]),
        label("Version", "v1.0.0", at(-24, 80, 200, 24, 1, 0, 1, 0), 16, "#FFFFFFB0", "MiddleRight", False),
        suggestion,
        banner,
        promo,
        failed,
        update,
        review,
    ])


def settings():
    comp = {"type": "SettingsScreen",
            "vibroToggle": sp("Settings", "Card", "Vibration"),
            "nameInput": sp("Settings", "Card", "NameInput"),
            "roomServerInput": sp("Settings", "Card", "ServerInput"),
            "roomServerStatus": sp("Settings", "Card", "ServerStatus")}
    caption = lambda name, value, y: label(name, value, at(40, y, 300, 30, 0, 1, 0, 1), 20, "#C9D2E3FF", "MiddleLeft")
    control = lambda name, value, x: button(name, value, at(x, 46, 180, 52, 0.5, 0, 0.5, 0), GREY,
                                            [call(sp("Settings"), "SetCarControlType", x // 200 + 1)], 20)
    language = lambda name, value, x, key: button(name, value, at(x, -396, 170, 44, 1, 1, 1, 1), BLUE,
                                                  [call(sp("Settings"), "SetLanguage", key)], 20)
    return screen("Settings", comp, "Settings", [
        card("Card", at(0, -40, 760, 600), [
            caption("VibrationCaption", "VIBRATION", -30),
            node("Vibration", [at(-40, -30, 64, 36, 1, 1, 1, 1), image(GREY),
                               {"type": "Toggle", "graphic": sp("Settings", "Card", "Vibration", "On"),
                                "onValueChanged": [call(sp("Settings"), "handleVibroChange")]}], [
                node("On", [fill(4, 4, 4, 4), image(GREEN, raycast=False)])]),
            caption("NameCaption", "YOUR NAME", -90),
            input_field("NameInput", at(40, -130, 680, 48, 0, 1, 0, 1), "Type your name",
                        [call(sp("Settings"), "handlePlayerNameInput")]),
            caption("ServerCaption", "ROOM SERVER (HOST:PORT, EMPTY FOR THIS COMPUTER)", -200),
            input_field("ServerInput", at(40, -240, 680, 48, 0, 1, 0, 1), "this computer",
                        [call(sp("Settings"), "handleRoomServerInput")], 64),
            label("ServerStatus", "", at(40, -300, 680, 34, 0, 1, 0, 1), 18, "#FFE08AFF", "MiddleLeft", False, False),
            caption("LanguageCaption", "LANGUAGE", -400),
            language("English", "English", -230, 0),
            language("Russian", "Русский", -40, 1),
            caption("ControlsCaption", "CONTROLS", -480),
            control("Joystick", "Joystick", -200),
            control("Buttons", "Buttons", 0),
            control("Tilt", "Tilt", 200),
        ]),
    ], camera="Side")


def chosen_frame():
    """The yellow frame around a chosen button, hidden until it is chosen."""
    return node("Selected", [fill(-6, -6, -6, -6), image(YELLOW, "RoundedFrame", raycast=False)], active=False)


def mode_button(name, caption, x, method, highlight):
    return button(name, caption, at(x, 0, 200, 56), BLUE,
                  [call(sp("GameTypeSelect", "Modes"), method)], 22, children=[
                      node(highlight, [fill(-6, -6, -6, -6), image(YELLOW, "RoundedFrame", raycast=False)])])


def map_grid(name, screen_name):
    return node(name, [at(0, -116, 900, 470, 0.5, 1, 0.5, 1),
                       {"type": "GridLayoutGroup", "cellSize": [140, 104], "spacing": [12, 12],
                        "constraint": "FixedColumnCount", "constraintCount": 6}])


def game_type_select():
    comp = {"type": "GameTypeSelectScreen",
            "playersCountLabel": sp("GameTypeSelect", "Side", "Players", "Count"),
            "gameTitleInput": sp("GameTypeSelect", "Side", "TitleInput"),
            "MapItemButtonPrefab": "MapItemButton",
            "mapsContainer": sp("GameTypeSelect", "Maps"),
            "gameModeSelectionMenu": sp("GameTypeSelect", "Modes")}
    modes = node("Modes", [at(-170, -96, 660, 56, 0.5, 1, 0.5, 1),
                           {"type": "GameModeSelectionMenu",
                            "deathmatchSelect": sp("GameTypeSelect", "Modes", "PvP", "Selected"),
                            "TeamFightSelect": sp("GameTypeSelect", "Modes", "TeamFight", "Selected"),
                            "SandboxSelect": sp("GameTypeSelect", "Modes", "Sandbox", "Selected")}], [
        mode_button("PvP", "Free for all", -220, "DeathmatchSelected", "Selected"),
        mode_button("TeamFight", "Team fight", 0, "TeamfightSelected", "Selected"),
        mode_button("Sandbox", "Sandbox", 220, "SandboxSelected", "Selected"),
    ])
    backdrop = card("MapsBackdrop", at(-170, -158, 924, 490, 0.5, 1, 0.5, 1), [])
    grid = node("Maps", [at(-170, -170, 900, 470, 0.5, 1, 0.5, 1),
                         {"type": "GridLayoutGroup", "cellSize": [140, 104], "spacing": [12, 12],
                          "constraint": "FixedColumnCount", "constraintCount": 6}])
    side = card("Side", at(-24, -96, 300, 600, 1, 1, 1, 1), [
        label("TitleCaption", "ROOM TITLE", at(20, -20, 260, 26, 0, 1, 0, 1), 18, "#C9D2E3FF", "MiddleLeft"),
        input_field("TitleInput", at(20, -56, 260, 48, 0, 1, 0, 1), "any title", None, 20),
        label("PlayersCaption", "PLAYERS", at(20, -140, 260, 26, 0, 1, 0, 1), 18, "#C9D2E3FF", "MiddleLeft"),
        node("Players", [at(0, -176, 260, 60, 0.5, 1, 0.5, 1)], [
            button("Minus", "-", at(-90, 0, 60, 60), GREY, [call(sp("GameTypeSelect"), "MinusUpPlayersCount")], 34),
            label("Count", "8", at(0, 0, 100, 60), 38),
            button("Plus", "+", at(90, 0, 60, 60), GREY, [call(sp("GameTypeSelect"), "PlusUpPlayersCount")], 34),
        ]),
        button("Create", "CREATE", at(0, 30, 240, 76, 0.5, 0, 0.5, 0), ORANGE,
               [call(sp("GameTypeSelect"), "CreateGameBtnClick")], 30),
    ])
    return screen("GameTypeSelect", comp, "Create a room", [modes, backdrop, grid, side], camera="Side")


def single_mode():
    comp = {"type": "SingleModeGameScreen",
            "MapItemButtonPrefab": "MapItemButton",
            "mapsContainer": sp("SingleMode", "Maps")}
    backdrop = card("MapsBackdrop", at(-170, -98, 924, 500, 0.5, 1, 0.5, 1), [])
    grid = node("Maps", [at(-170, -110, 900, 500, 0.5, 1, 0.5, 1),
                         {"type": "GridLayoutGroup", "cellSize": [140, 104], "spacing": [12, 12],
                          "constraint": "FixedColumnCount", "constraintCount": 6}])
    side = card("Side", at(-24, -96, 300, 600, 1, 1, 1, 1), [
        label("Hint", "Pick a map and play on your own: no internet needed.",
              at(0, -120, 250, 160, 0.5, 1, 0.5, 1), 22, WHITE, "UpperCenter", False, False),
        button("Play", "PLAY", at(0, 30, 240, 76, 0.5, 0, 0.5, 0), GREEN,
               [call(sp("SingleMode"), "CreateGameBtnClick")], 32),
    ])
    return screen("SingleMode", comp, "Single play", [backdrop, grid, side], camera="Side")


def connection():
    s = "GameConnection"
    comp = {"type": "GameConnectionScreen",
            "connectionDebugLog": sp(s, "Log"),
            "MapRowPrefab": "MapRow",
            "RoomRowPrefab": "RoomRow",
            "mapsScrollContent": sp(s, "ByMap", "Maps"),
            "avaiableRoomsScrollContent": sp(s, "Rooms", "List"),
            "newDeathMatchGameNameInput": sp(s, "NewDeathmatchGamePanel", "Box", "NameInput"),
            "newTFGameNameInput": sp(s, "NewTeamFightGamePanel", "Box", "NameInput"),
            "NewDeathmatchGamePanel": sp(s, "NewDeathmatchGamePanel"),
            "NewTeamFightGamePanel": sp(s, "NewTeamFightGamePanel"),
            "LoadingPanel": sp(s, "LoadingPanel"),
            "NewGameCreationFailedPanel": sp(s, "NewGameCreationFailedPanel"),
            "CameraPosForThisScreen": "Stage/CameraPoints/Online",
            "FailedToJoinRoomWindow": sp(s, "FailedToJoinRoomWindow"),
            "roomsPageIndexLbl": sp(s, "Rooms", "Pages", "Page"),
            "maxRoomsCountLbl": sp(s, "Rooms", "Pages", "Count"),
            "noRoomsHint": sp(s, "Rooms", "Empty"),
            "teamASelection": sp(s, "NewTeamFightGamePanel", "Box", "TeamA", "Selected"),
            "teamBSelection": sp(s, "NewTeamFightGamePanel", "Box", "TeamB", "Selected")}
    header = lambda name, value, x, w: label(name, value, at(x, -14, w, 24, 0, 1, 0, 1), 15, "#C9D2E3FF", "MiddleLeft")
    rooms = card("Rooms", at(24, -96, 760, 590, 0, 1, 0, 1), color="#1B2233F0", children=[
        header("RoomHeader", "ROOM", 16, 260), header("ModeHeader", "MODE", 300, 140),
        header("MapHeader", "MAP", 440, 180), header("PlayersHeader", "PLAYERS", 650, 100),
        node("List", [at(0, -44, 740, 17 * 30, 0.5, 1, 0.5, 1),
                      {"type": "VerticalLayoutGroup", "spacing": 2, "childControlWidth": True,
                       "childControlHeight": False, "childForceExpandWidth": True,
                       "childForceExpandHeight": False}]),
        label("Empty", "No open rooms yet: create one, or join any.", at(0, 0, 700, 40), 20, "#FFFFFF70", "MiddleCenter", False),
        node("Pages", [at(0, 10, 300, 34, 0.5, 0, 0.5, 0)], [
            button("Previous", "<", at(-110, 0, 50, 34), GREY, [call(sp(s), "PagingNextBtn", -1)], 22),
            label("Page", "1", at(-42, 0, 60, 34), 20, WHITE, "MiddleRight"),
            label("Of", "/", at(0, 0, 20, 34), 20),
            label("Count", "0", at(42, 0, 60, 34), 20, WHITE, "MiddleLeft"),
            button("Next", ">", at(110, 0, 50, 34), GREY, [call(sp(s), "PagingNextBtn", 1)], 22),
        ]),
    ])
    actions = card("Actions", at(-24, -96, 440, 250, 1, 1, 1, 1), [
        button("JoinRandom", "JOIN ANY ROOM", at(0, -16, 400, 64, 0.5, 1, 0.5, 1), GREEN,
               [call(sp(s), "OnJoinRandomBtn")], 26),
        button("CreateNewGame", "CREATE A ROOM", at(0, -92, 400, 64, 0.5, 1, 0.5, 1), ORANGE,
               [call(sp(s), "OnCreateNewGameBtn")], 26),
        button("NameNewGame", "Quick room", at(-102, -168, 196, 56, 0.5, 1, 0.5, 1), BLUE,
               [call(sp(s), "OnNameNewGameBtn")], 20),
        button("SavedGames", "Saved games", at(102, -168, 196, 56, 0.5, 1, 0.5, 1), PURPLE,
               [call(sp(s), "OnLoadSavedGameBtn")], 20),
    ])
    by_map = card("ByMap", at(-24, -356, 440, 330, 1, 1, 1, 1), [
        label("Caption", "PLAY ON A MAP", at(16, -10, 400, 26, 0, 1, 0, 1), 16, "#C9D2E3FF", "MiddleLeft"),
        node("Maps", [at(0, -42, 420, 280, 0.5, 1, 0.5, 1),
                      {"type": "GridLayoutGroup", "cellSize": [136, 32], "spacing": [6, 3],
                       "constraint": "FixedColumnCount", "constraintCount": 3}]),
    ])

    def name_panel(name, title, teams):
        kids = [
            label("Title", title, at(0, -24, 460, 40, 0.5, 1, 0.5, 1), 28),
            input_field("NameInput", at(0, 40, 420, 50), "room name", None, 20),
            button("Create", "Create", at(-90, 30, 160, 56, 0.5, 0, 0.5, 0), ORANGE, [call(sp(s), "CreateNewGame")]),
            button("Cancel", "Cancel", at(90, 30, 160, 56, 0.5, 0, 0.5, 0), GREY, [call(sp(s), "CancelNewGameCreation")]),
        ]
        if teams:
            kids += [
                button("TeamA", "Team A", at(-90, -30, 160, 48), RED, [call(sp(s), "SetNewGamePlayerTeamID_A")], 20,
                       children=[chosen_frame()]),
                button("TeamB", "Team B", at(90, -30, 160, 48), BLUE, [call(sp(s), "SetNewGamePlayerTeamID_B")], 20,
                       children=[chosen_frame()]),
            ]
        return node(name, [fill(), image("#000000A0", None)], [card("Box", at(0, 0, 500, 320), kids, "#232C42F6")], False)

    notice = lambda name, value, color: node(name, [fill(), image("#00000060", None)], [
        card("Box", at(0, 0, 520, 160), [label("Text", value, fill(20, 10, 20, 10), 28)], color)], False)
    loading = node("LoadingPanel", [fill(0, 0, 0, 84), image("#0E1322C8", None)], [
        label("Text", "Connecting...", at(0, 40, 600, 60), 36),
        label("Hint", "Looking for the room server", at(0, -6, 600, 30), 20, "#C9D2E3FF", "MiddleCenter", False),
        button("Cancel", "Cancel", at(0, -80, 200, 60), GREY, [call(sp(s), "OnCancelConnectingBtn")]),
    ], active=False)
    children = [rooms, actions, by_map,
                label("Log", "", at(24, 6, 760, 22, 0, 0, 0, 0), 14, "#FFFFFF90", "MiddleLeft", False),
                name_panel("NewDeathmatchGamePanel", "New free-for-all room", False),
                name_panel("NewTeamFightGamePanel", "New team fight room", True),
                loading,
                notice("FailedToJoinRoomWindow", "Could not join that room", "#7A2630F4"),
                notice("NewGameCreationFailedPanel", "Could not create the room", "#7A2630F4")]
    return screen(s, comp, "Play online", children)


# ---- the shop and the coin store -------------------------------------------------------------

# The shop's categories in the order of their tabs, with the number the tab is bound with.
SHOP_TABS = [("Skins", "Skins", 1), ("Skins2", "More skins", 11), ("Hats", "Hats", 2),
             ("Shoes", "Shoes", 3), ("Eyes", "Eyes", 4), ("Smiles", "Smiles", 5),
             ("WeaponsCat1", "Guns", 0), ("WeaponsCat2", "Heavy guns", 9),
             ("Vehicles", "Cars", 6), ("OtherVehicles", "Air, riding", 8), ("Pets", "Pets", 7),
             ("Bodyguards", "Bodyguards", 10)]
SHOP = "Menu/ShopController"


def balance_box(screen, caption_x, with_plus):
    # Room for the caption in every language ("МОНЕТЫ" is wider than "COINS").
    kids = [label("Caption", "COINS", at(14, 0, 90, 40, 0, 0.5, 0, 0.5), 16, "#C9D2E3FF", "MiddleLeft"),
            label("Balance", "0", at(110, 0, 100, 40, 0, 0.5, 0, 0.5), 26, YELLOW, "MiddleLeft")]
    if with_plus:
        kids.append(button("GetCoins", "+", at(-8, 0, 44, 44, 1, 0.5, 1, 0.5), GREEN,
                           [call(SHOP, "OnGoToBankBtnClick")], 28))
    return card("Coins", at(caption_x, -14, 270, 56, 1, 1, 1, 1), kids)


def shop():
    s = "Shop"
    comp = {"type": "ShopScreen", "CameraPosForThisScreen": "Stage/CameraPoints/Shop",
            "playerPosForThisScreen": "Stage/PlayerPoints/Shop"}
    tabs = card("Categories", at(24, -100, 300, 456, 0, 1, 0, 1), [
        node("Tabs", [at(0, -12, 280, 432, 0.5, 1, 0.5, 1),
                      {"type": "GridLayoutGroup", "cellSize": [136, 64], "spacing": [8, 8],
                       "constraint": "FixedColumnCount", "constraintCount": 2}],
             [button(name, caption, at(0, 0, 136, 64), PURPLE if index in (6, 7, 8, 10) else BLUE,
                     [call(SHOP, "OnBtnChangeMode", index)], 20) for name, caption, index in SHOP_TABS]),
    ])
    items = card("Items", at(-24, -100, 452, 500, 1, 1, 1, 1), [
        node("List", [at(0, -12, 424, 316, 0.5, 1, 0.5, 1),
                      {"type": "GridLayoutGroup", "cellSize": [100, 100], "spacing": [8, 8],
                       "constraint": "FixedColumnCount", "constraintCount": 4}]),
        label("PriceCaption", "PRICE", at(24, 118, 100, 26, 0, 0, 0, 0), 16, "#C9D2E3FF", "MiddleLeft"),
        label("Price", "", at(24, 84, 160, 40, 0, 0, 0, 0), 30, YELLOW, "MiddleLeft"),
        button("Buy", "Buy", at(-20, 20, 200, 64, 1, 0, 1, 0), ORANGE, [call(SHOP, "OmBuyBtnClick")], 28,
               active=False),
        node("Locked", [at(-20, 20, 220, 64, 1, 0, 1, 0),
                        text("", 22, "#FFD27FFF", "MiddleRight", True, False)], active=False),
        button("Apply", "Apply", at(-20, 20, 200, 64, 1, 0, 1, 0), GREEN, [call(SHOP, "OmApplyBtnClick")], 28,
               active=False),
    ])
    notice = node("NotEnoughMoneyPanel", [fill(), image("#000000A0", None), {"type": "NotEnoughMoneyPanel"}], [
        card("Box", at(0, 0, 540, 280), [
            label("Title", "Not enough coins", at(0, 86, 500, 50), 34, "#FFD27FFF"),
            label("Text", "This item costs more coins than you have.\nGet coins in the coin store, or win them in matches.",
                  at(0, 16, 500, 80), 20, WHITE, "MiddleCenter", False, False),
            button("Ok", "OK", at(-100, -86, 170, 56), GREY, [call(sp(s, "NotEnoughMoneyPanel"), "OnOkClick")]),
            button("GetCoins", "Get coins", at(100, -86, 170, 56), GREEN,
                   [call(sp(s, "NotEnoughMoneyPanel"), "OnOkClick"), call(SHOP, "OnGoToBankBtnClick")]),
        ], color="#2A2440F4")], active=False)
    return screen(s, comp, "Shop", [
        balance_box(s, -24, True),
        tabs, items,
        button("FreeCoins", "Free coins", at(24, 20, 200, 52, 0, 0, 0, 0), TEAL, [call(sp(s), "OnFreeCoinsBtn")], 22),
        notice,
    ])


def shop_controller():
    return node("ShopController", [{
        "type": "ShopController", "scrollViewContent": sp("Shop", "Items", "List"),
        "ShopItemButtonPrefab": "ShopItemButton", "playerShopPreview": "Stage/PlayerPreview",
        "BuyButton": sp("Shop", "Items", "Buy"), "ApplyButton": sp("Shop", "Items", "Apply"),
        "BalanceLabel": sp("Shop", "Coins", "Balance"), "PriceLabel": sp("Shop", "Items", "Price"),
        "ApplyBtnLabel": sp("Shop", "Items", "Apply", "Label"),
        "LockedLabel": sp("Shop", "Items", "Locked"),
        "NotEnoughMoneyPanel": sp("Shop", "NotEnoughMoneyPanel"),
        "shopCarPivot": "Stage/Showroom/Car", "shopPetPivot": "Stage/Showroom/Pet",
        "shopBogyguardPivot": "Stage/Showroom/Guard",
        "mainCamPosForGeneralMode": "Stage/CameraPoints/Shop",
        "mainCamPosForVehicleMode": "Stage/CameraPoints/ShopVehicles",
        "mainCamPosForGuardMode": "Stage/CameraPoints/ShopGuards"}])


def bank():
    s = "Bank"
    comp = {"type": "StoreScreen", "balanceCountLabel": sp(s, "Coins", "Balance"),
            "coinsPackPrefab": "CurrencyPackRow", "packsContainer": sp(s, "Packs", "Grid"),
            "NoAdsButton": sp(s, "NoAds", "Text")}
    return screen(s, comp, "Coin store", [
        balance_box(s, -24, False),
        card("Packs", at(0, -40, 860, 380), [
            node("Grid", [at(0, 0, 824, 340),
                          {"type": "GridLayoutGroup", "cellSize": [264, 164], "spacing": [16, 12],
                           "constraint": "FixedColumnCount", "constraintCount": 3}])]),
        card("NoAds", at(0, 40, 860, 56, 0.5, 0, 0.5, 0), [
            label("Text", "", fill(16, 4, 16, 4), 20, WHITE, "MiddleCenter", False)], color="#24304AE0"),
    ], camera="Side")


def purchase_dialog():
    d = "Menu/PurchaseDialog"
    return node("PurchaseDialog", [fill(), {"type": "PurchaseConfirmDialog", "panel": d + "/Panel",
                                            "message": d + "/Panel/Box/Message"}], [
        node("Panel", [fill(), image("#000000B0", None)], [
            card("Box", at(0, 0, 600, 300), [
                label("Title", "Confirm purchase", at(0, 100, 560, 50), 32, YELLOW),
                label("Message", "", at(0, 20, 560, 100), 22, WHITE, "MiddleCenter", False, False),
                button("Buy", "Buy", at(-110, -96, 190, 60), GREEN, [call(d, "OnBuyClick")]),
                button("Cancel", "Cancel", at(110, -96, 190, 60), GREY, [call(d, "OnCancelClick")]),
            ], color="#232C42F8")], active=False)])


def shop_item_button():
    return node("ShopItemButton", [at(0, 0, 100, 100), image("#FFFFFFFF"), {"type": "Button"},
                                   {"type": "ShopItemButton", "icon": "Icon", "lockImg": "Lock",
                                    "openeingLevelText": "Lock/Level", "nameLabel": "Name",
                                    "selectionImg": "Selected"}], [
        node("Icon", [rect((0, 0.28), (1, 1), (0.5, 0.5), (0, -3), (-12, -9)), image("#DDE3EEFF", raycast=False)]),
        label("Name", "", rect((0, 0), (1, 0.3), (0.5, 0.5), (0, 2), (-4, 0)), 12, INK, "MiddleCenter", True, False),
        node("Lock", [at(-4, -4, 44, 30, 1, 1, 1, 1), image("#20263ADD", raycast=False)], [
            label("Level", "1", fill(), 16, YELLOW)]),
        node("Selected", [fill(-5, -5, -5, -5), image(YELLOW, "RoundedFrame", raycast=False)], active=False),
    ])


def currency_pack_row():
    return node("CurrencyPackRow", [at(0, 0, 264, 164), image("#2C3A5AFF"),
                                    {"type": "CurrencyPackRow", "coinsCount": "Coins", "price": "Buy/Price",
                                     "buyButton": "Buy"}], [
        label("Coins", "", at(0, -16, 240, 54, 0.5, 1, 0.5, 1), 40, YELLOW),
        label("Caption", "coins", at(0, -66, 240, 24, 0.5, 1, 0.5, 1), 18, "#C9D2E3FF"),
        node("Buy", [at(0, 14, 200, 52, 0.5, 0, 0.5, 0), image(GREEN), {"type": "Button"}], [
            label("Price", "", fill(8, 4, 8, 4), 24)]),
    ])


def free_money():
    s = "FreeMoney"
    comp = {"type": "FreeMoneyScreen", "rewardCoins": 5,
            "mainWindow": sp(s, "Main"), "RewardWindow": sp(s, "RewardWindow"),
            "FailedLoadWindow": sp(s, "FailedLoadWindow"), "balanceLabel": sp(s, "Coins", "Balance"),
            "rewardLabel": sp(s, "Main", "Reward"), "rewardLabelSuccess": sp(s, "RewardWindow", "Reward"),
            "watchButton": sp(s, "Main", "Watch")}
    panel = lambda name, kids, color="#1B2233F6", active=True: card(name, at(0, 10, 640, 380), kids, color, active)
    # "5" and "coins" side by side about the middle.
    amount = lambda: [label("Reward", "5", at(-90, 20, 160, 90), 72, YELLOW, "MiddleRight"),
                      label("Coins", "coins", at(120, 8, 220, 44), 28, WHITE, "MiddleLeft")]
    return screen(s, comp, "Free coins", [
        balance_box(s, -24, False),
        panel("Main", [
            label("Heading", "Watch clips and get  coins", at(0, 136, 600, 50), 30, YELLOW),
            label("RewardCaption", "Reward", at(0, 80, 300, 30), 20, "#C9D2E3FF"),
        ] + amount() + [
            button("Watch", "Get", at(0, -110, 300, 84), GREEN, [call(sp(s), "OnWatchVideoBtnClick")], 34),
        ]),
        panel("RewardWindow", [
            label("Title", "Reward", at(0, 120, 500, 60), 40, YELLOW),
        ] + amount() + [
            label("Added", "Added to your coins!", at(0, -100, 600, 40), 24, WHITE, "MiddleCenter", False),
        ], "#1F4A3AFA", False),
        panel("FailedLoadWindow", [
            label("Text", "Failed toload video,\n try later", at(0, 0, 600, 200), 32, WHITE, "MiddleCenter", True,
                  False),
        ], "#7A2630F4", False),
        node("DailyReward", [at(0, 24, 640, 84, 0.5, 0, 0.5, 0), image("#24304AE0"), {"type": "DaillyRewardWidget"}], [
            label("Title", "Daily reward", at(20, 14, 600, 30, 0, 0.5, 0, 0.5), 22, YELLOW, "MiddleLeft"),
            label("Text", "Daily rewards are on their way: nothing to pick up yet.",
                  at(20, -16, 600, 28, 0, 0.5, 0, 0.5), 18, "#C9D2E3FF", "MiddleLeft", False, False),
        ]),
    ], camera="Side")


def gambling():
    s = "Gambling"
    return screen(s, {"type": "GamblingWheel"}, "Wheel of fortune", [
        card("Card", at(0, -30, 760, 300), [
            node("Wheel", [at(0, 0, 0, 0), {"type": "GamblingWheelScreen"}]),
            label("Heading", "Coming soon", at(0, 90, 600, 60), 40, YELLOW),
            label("What", "Spin the wheel for coins and prizes here.", at(0, -20, 660, 150), 24, WHITE,
                  "MiddleCenter", False, False),
        ]),
    ], camera="Side")


def multiplayer_connect():
    comp = {"type": "MultiplayerConnectScreen", "log_": sp("MultiplayerConnect", "Card", "Log")}
    return screen("MultiplayerConnect", comp, "Network", [
        card("Card", at(0, -30, 760, 300), [label("Log", "Network messages show here.", fill(20, 20, 20, 20), 20, WHITE, "UpperLeft", False, False)]),
    ], camera="Side")


def screens():
    return node("Screens", [fill()], [
        main_menu(), settings(), game_type_select(), single_mode(), connection(), multiplayer_connect(),
        coming_screen("Highscores", "HighscoresScreen", "Best players",
                      "The best players of the week and their scores will be listed here."),
        shop(), bank(),
        free_money(), gambling(),
        coming_screen("LoadSavedGame", "BaseScreen", "Saved games",
                      "Your saved sandbox worlds will be listed here to play again."),
    ])


def menu_canvas():
    manager = {"type": "ScreenManager",
               "currentScreen": sp("MainMenu"), "mainMenuScreen": sp("MainMenu"),
               "multiplayerConnectScreen": sp("MultiplayerConnect"), "bankScreen": sp("Bank"),
               "gameTypeSelectScreen": sp("GameTypeSelect"), "gameConnectionScreen": sp("GameConnection"),
               "loadSavedGameScreen": sp("LoadSavedGame"), "highscoresScreen": sp("Highscores"),
               "settingsScreen": sp("Settings"), "shopScreen": sp("Shop"),
               "freeMoneyScreen": sp("FreeMoney"), "gamblingScreen": sp("Gambling"),
               "singleModeScreen": sp("SingleMode"), "loadingIndicator": ROOTPATH + "/LoadingIndicator"}
    loading = node("LoadingIndicator", [fill(), image("#0E1322D0", None)], [
        label("Text", "Loading...", at(0, 0, 600, 80), 44, YELLOW)], active=False)
    return node(ROOTPATH, [{"type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                            "matchWidthOrHeight": 0.5}], [
        node("ScreenManager", [manager]), shop_controller(), screens(), loading, purchase_dialog()])


# ---- the stage ------------------------------------------------------------------------------

def preview_character():
    prefab = json.load(open(os.path.join(CONTENT, "templates", "PlayerPrefab.json")))
    model = copy.deepcopy(next(c for c in prefab["children"] if c["name"] == "Model"))
    shadow = copy.deepcopy(next(c for c in prefab["children"] if c["name"] == "Shadow"))
    # A figure to look at: its clothes and animation, none of the match's parts.
    model["components"] = [c for c in model["components"] if c["type"] in ("Animator", "PlayerClothingManager")]

    def strip(o):
        o["components"] = [c for c in o.get("components", []) if c["type"] not in ("JetPack",)]
        for ch in o.get("children", []):
            strip(ch)
    strip(model)
    # The clothing's pivots name paths inside the character; in the scene they start at the stage.
    here = "Stage/PlayerPreview/"
    for c in model["components"]:
        if c["type"] == "PlayerClothingManager":
            for key, value in list(c.items()):
                if isinstance(value, str) and value.startswith("Model/"):
                    c[key] = here + value
                elif isinstance(value, list):
                    c[key] = [here + v if isinstance(v, str) and v.startswith("Model/") else v for v in value]
    # The shop dresses it and hands it the guns of the character's weapon set, which stays off.
    components = [{"type": "PlayerWeaponManager", "enabled": False,
                   "InActiveGunsContainer": "Stage/PlayerPreview/Model/Arms/WeaponHolder",
                   "ActiveGunsContainer": "Stage/PlayerPreview/Model/Arms/WeaponHolder",
                   "playerWeaponPivot": "Stage/PlayerPreview/Model/Arms/WeaponHolder"},
                  {"type": "PlayerShopPreview", "playerClothingManager": "Stage/PlayerPreview/Model",
                   "animator": "Stage/PlayerPreview/Model", "weapons": "Stage/PlayerPreview"}]
    return {"name": "PlayerPreview", "position": [-1.6, 0, 0], "rotation": [0, 165, 0],
            "components": components, "children": [model, shadow]}


def pose(name, position, rotation):
    return {"name": name, "position": position, "rotation": rotation}


def stage():
    return {"name": "Stage", "children": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0.4, 1.9, -9.0], "rotation": [6, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.3, "farClipPlane": 200},
                        {"type": "AudioListener"}, {"type": "MenuCameraMover", "seconds": 0.4}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "color": "#FFF4E0", "intensity": 0.9}]},
        {"name": "Environment", "components": [{"type": "RenderSettings", "skyColor": "#4A90E2", "horizonColor": "#D6ECFA",
                                                "groundColor": "#7FA35B", "ambientSkyColor": "#9FB4D0",
                                                "ambientGroundColor": "#6F7A55", "fog": True, "fogColor": "#D6ECFA",
                                                "fogStart": 25, "fogEnd": 90}]},
        {"name": "Ground", "scale": [6, 1, 6], "components": [{"type": "MeshRenderer", "mesh": "Plane", "materials": ["Showcase_Ground"]}]},
        {"name": "Podium", "position": [-1.6, -0.1, 0], "scale": [2.4, 0.2, 2.4],
         "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": ["Showcase_YellowDots"]}]},
        {"name": "Crate", "position": [-4.6, 0.5, 2.6], "rotation": [0, 20, 0],
         "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Showcase_Red"]}]},
        {"name": "Ball", "position": [1.6, 0.6, 3.6], "scale": [1.2, 1.2, 1.2],
         "components": [{"type": "MeshRenderer", "mesh": "Sphere", "materials": ["Showcase_BlueStripes"]}]},
        preview_character(),
        {"name": "CameraPoints", "children": [
            # The character stands left of the main menu's buttons, a little off the centre.
            pose("MainMenu", [0.4, 1.9, -9.0], [6, 0, 0]),
            pose("Online", [-3.2, 3.2, -10.5], [12, 18, 0]),
            pose("Side", [3.2, 1.9, -8.5], [6, 0, 0]),
            pose("Shop", [-1.0, 1.9, -9.8], [6, 0, 0]),
            pose("ShopVehicles", [5.4, 2.6, -6.4], [12, 0, 0]),
            pose("ShopGuards", [-3.2, 1.9, -9.8], [6, 0, 0]),
        ]},
        {"name": "PlayerPoints", "children": [pose("MainMenu", [-1.6, 0, 0], [0, 165, 0]),
                                              pose("Shop", [-1.6, 0, 0], [0, 160, 0])]},
        # Where the shop shows a vehicle or pet, and a bodyguard, beside the character.
        {"name": "Showroom", "children": [pose("Car", [5.0, 0, 0.5], [0, 210, 0]),
                                          pose("Pet", [5.0, 0, 0.5], [0, 200, 0]),
                                          pose("Guard", [-3.8, 0, 0.4], [0, 160, 0])]},
    ]}


def session_objects():
    return [
        {"template": "DataModel"},
        {"name": "StorageController", "components": [{"type": "StorageController", "isDevelopmentBuild": False}]},
        {"name": "LocalStore", "components": [{"type": "LocalStore"}]},
        {"name": "LocalizatioManager", "components": [{"type": "LocalizatioManager"}]},
        {"name": "AdsController", "components": [{"type": "AdsController"}]},
        # Draws the frame rate in development builds only.
        {"name": "FPSLogger", "components": [{"type": "FPSLogger"}]},
        # The remote configuration's address is given by --config-url; without it the game's
        # own document (content/config) is in force.
        {"name": "NetworkManager", "components": [{"type": "NetworkManager", "configsUrl": ""}]},
        {"name": "MultiplayerController", "components": [
            {"type": "MultiplayerController", "networkGameVersion": 1, "MAX_PLAYER_COUNT": 8},
            {"type": "ConnectionFailureReport"},
            {"type": "RoomServerAddress", "defaultPort": 27960}]},
    ]


# ---- list templates -------------------------------------------------------------------------

def map_item_button():
    return node("MapItemButton", [at(0, 0, 140, 104), image("#FFFFFFFF"),
                                  {"type": "Button"},
                                  {"type": "MapItemButton", "icon": "Icon",
                                   "nameLabel": "Name", "selectionImg": "Selected"}], [
        node("Icon", [rect((0, 0.36), (1, 1), (0.5, 0.5), (0, -3), (-12, -9)), image("#CCCCCCFF", raycast=False)]),
        label("Name", "", rect((0, 0), (1, 0.36), (0.5, 0.5), (0, 2), (-8, -2)), 14, INK, "MiddleCenter", True, False),
        node("Selected", [fill(-5, -5, -5, -5), image(YELLOW, "RoundedFrame", raycast=False)], active=False),
    ])


def room_row():
    col = lambda name, x, w, align="MiddleLeft": label(name, "", at(x, 0, w, 28, 0, 0.5, 0, 0.5), 17, WHITE, align, name == "RoomName", False)
    return node("RoomRow", [at(0, 0, 740, 28), image("#FFFFFF18"),
                            {"type": "LayoutElement", "preferredHeight": 28, "minHeight": 28},
                            {"type": "Button"},
                            {"type": "AvaibleRoomRowItem", "roomName": "RoomName",
                             "maxPlayersCount": "Max", "currentPlayersCount": "Current",
                             "mode": "Mode", "mapTitle": "MapTitle", "mapIcon": "MapIcon"}], [
        col("RoomName", 16, 270), col("Mode", 300, 130),
        node("MapIcon", [at(440, 0, 30, 22, 0, 0.5, 0, 0.5), image("#CCCCCCFF", raycast=False)]),
        col("MapTitle", 478, 160), col("Current", 640, 40, "MiddleRight"),
        label("Slash", "/", at(682, 0, 12, 28, 0, 0.5, 0, 0.5), 17, WHITE, "MiddleCenter", False),
        col("Max", 696, 40),
    ])


def ads_app_button():
    """One of our other games on the cross-promotion panel: its icon, its name below."""
    return node("AdsAppButton", [at(0, 0, 96, 96), image("#FFFFFFFF"), {"type": "Button"}], [
        label("Name", "", at(0, -58, 110, 20), 13, WHITE, "MiddleCenter", True, False)])


def map_row():
    return node("MapRow", [at(0, 0, 136, 32), image(BLUE), {"type": "Button"}], [
        node("Icon", [at(4, 0, 20, 20, 0, 0.5, 0, 0.5), image("#CCCCCCFF", raycast=False)]),
        node("Name", [rect((0, 0), (1, 1), (0.5, 0.5), (14, 0), (-32, 0)),
                      dict(text("", 12, WHITE, "MiddleLeft", True, False), verticalOverflow="Overflow", lineSpacing=0.9)]),
    ])


# Texts that read the same in every language: the game's name, the version and a sample name
# (replaced by the player's choices as soon as the screen shows).
UNTRANSLATED = {"TOY RUMBLE", "v1.0.0", "Bouncy Bob"}
# Where one English text has several keys, the one a text takes by its path.
KEY_BY_PATH = {sp("Shop", "TopBar", "Title"): "shop_screen_title",
               sp("FreeMoney", "TopBar", "Title"): "free_coins_title"}


def localize(o, keys_by_text, path=None):
    """Gives every text with words a LocalizedLabel naming its key in content/texts/texts.json
    (the scene keeps the English text, which the label replaces by the player's language)."""
    here = o["name"] if not path else path + "/" + o["name"]
    for c in list(o.get("components", [])):
        if c.get("type") != "Text":
            continue
        value = c.get("text", "")
        if not any(ch.isalpha() for ch in value) or value in UNTRANSLATED:
            continue
        key = KEY_BY_PATH.get(here) or (keys_by_text.get(value) or [None])[0]
        if not key:
            raise SystemExit(f"menugen: no key in content/texts/texts.json for {value!r} ({here})")
        o["components"].append({"type": "LocalizedLabel", "localizationKey": key})
    for ch in o.get("children", []):
        localize(ch, keys_by_text, here)


def text_keys():
    with open(os.path.join(CONTENT, "texts", "texts.json")) as f:
        table = json.load(f)["texts"]
    keys = {}
    for entry in table:
        keys.setdefault(entry["en"], []).append(entry["key"])
    return keys


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    canvas = menu_canvas()
    resolve(canvas)
    keys = text_keys()
    localize(canvas, keys)
    scene = {"objects": session_objects() + [stage(), canvas]}
    write(os.path.join(CONTENT, "scenes", "MainMenu.json"), scene)
    for name, make in (("MapItemButton", map_item_button), ("RoomRow", room_row), ("MapRow", map_row),
                       ("ShopItemButton", shop_item_button), ("CurrencyPackRow", currency_pack_row),
                       ("AdsAppButton", ads_app_button)):
        t = make()
        t["root"] = True
        resolve(t, "")
        localize(t, keys, "")
        write(os.path.join(CONTENT, "templates", name + ".json"), t)


if __name__ == "__main__":
    main()
