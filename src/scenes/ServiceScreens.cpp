/*
 * Builds and runs the overlay screens through which a game-services provider asks for a display
 * name and shows scores and an achievement. BuildServiceScreens makes them hidden under one
 * holder, stores them in a GameServiceScreens component that installs itself as the provider's
 * screens on waking, and registers them with the UI manager's window list. The sign-in dialogue
 * holds one pending answer callback, which is taken out before it is called. The score and
 * achievement screens fetch at every showing and tag the fetch with a request number, so an answer
 * that comes after closing or reopening is dropped.
 */
#include "scenes/ServiceScreens.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/PrefKeys.h"
#include "core/TimeManager.h"
#include "flow/UIManager.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/LocalTime.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "scenes/DataReader.h"
#include "scenes/SceneKit.h"
#include "scenes/SettingsWindows.h"
#include "services/LocalizationManager.h"
#include "services/LocalizedLookup.h"

namespace nc {

namespace {

using kit::kBodyColor;
using kit::kDimColor;
using kit::kSmallPrintColor;
constexpr Vector2 kCoverSize{40, 40};
constexpr Vector2 kRibbonSize{3.7f, 0.86f};
constexpr float kTitleHeight = 0.32f;
constexpr Vector2 kCloseSize{0.62f, 0.62f};
constexpr Vector2 kButtonSize{1.8f, 0.66f};

// The caret keeps its place in the text when it blinks off: it only turns transparent.
constexpr std::string_view kCaretOn = "<color=#5a3a1eff>|</color>";
constexpr std::string_view kCaretOff = "<color=#5a3a1e00>|</color>";
// One character of three bytes in UTF-8, so text that went through AppendLiteral can grow in bytes
// while its character count stays the same.
constexpr std::string_view kLiteralLess = "\xE2\x80\xB9";  // U+2039, looks like "<"

// The sign-in dialogue.
constexpr Vector3 kSignInCentre{0, 0.6f, 0};
constexpr Vector2 kSignInSize{4.9f, 4.0f};
constexpr Vector2 kFieldSize{3.9f, 0.64f};
constexpr float kNameHeight = 0.3f;

// The leaderboards: a heading and ten rows per board.
constexpr Vector3 kBoardsCentre{0, -0.2f, 0};
constexpr Vector2 kBoardsSize{5.3f, 8.6f};
// Worked down from here: the first board's rows run from 3.25 - 0.38 = 2.87 to 0.26, the second
// heading lies at -0.19 and its rows run from -0.57 to -3.18. The close caption button is centred
// at -3.9 and reaches up to -3.57, so a further row or a larger step has little room left.
constexpr float kFirstHeadingY = 3.25f;
constexpr float kRowStep = 0.29f;
constexpr float kHeadingGap = 0.38f;  // from a heading to its first row
constexpr float kBoardGap = 0.45f;    // from a board's last row to the next heading
constexpr float kRowHeight = 0.21f;
constexpr float kRankX = -2.2f;  // left edges and the right edge of the columns
constexpr float kNameX = -1.6f;
constexpr float kScoreRightX = 2.2f;

// The achievement.
constexpr Vector3 kAchievementCentre{0, 0.5f, 0};
constexpr Vector2 kAchievementSize{4.9f, 4.8f};

// UTF-8 bytes of the form 10xxxxxx (0x80 to 0xBF) continue a character. In "é", bytes C3 A9, the
// first gives C0 under the mask and starts the character, the second gives 80 and continues it.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Counts the bytes that start a character, so "é" counts once for its two bytes. These are code
// points: a combining accent counts on its own.
size_t CharacterCount(std::string_view text) {
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return !IsContinuation(static_cast<unsigned char>(c)); }));
}

TextLabel* LabelOf(GameObject* o) {
    return o->GetComponent<TextLabel>();
}

// Writes the text and asks for the dynamic font again at that moment, so the font does not stay
// the one from building time. A null label is skipped, which lets callers pass optional labels.
void SetText(TextLabel* label, std::string text) {
    if (!label) return;
    label->text = std::move(text);
    SetFont(label, &LocalizationManager::GetFont_Dynamic);
}

// Makes a picture clickable. The object must have a UIRect already; a Button that is there is
// reused, so a second call adds a listener to it and not a second Button.
Button* AddClick(GameObject* o, std::function<void()> onClick) {
    o->GetComponent<UIRect>()->raycastTarget = true;
    auto* button = o->GetComponent<Button>();
    if (!button) button = o->AddComponent<Button>();
    button->onClick.AddListener(std::move(onClick));
    return button;
}

// Fixes the size shared by these screens and returns the Button component instead of the object,
// so that a caller can keep it and switch interactable.
Button* CaptionButton(World& world, GameObject* parent, std::string_view name, Vector3 at,
                      std::string_view sprite, std::string_view key, std::function<void()> onClick) {
    return kit::CaptionButton(world, parent, name, at, kButtonSize, sprite, key, std::move(onClick))
        ->GetComponent<Button>();
}

// A hidden screen: the dim that keeps touches off what lies under it, and the panel with the
// title on its ribbon.
GameObject* ScreenFrame(World& world, GameObject* holder, std::string_view name, Vector3 centre, Vector2 size,
                        std::string_view titleKey) {
    GameObject* screen = world.CreateObject(name, holder);
    screen->transform().SetLocalPosition({0, 0, 0});
    kit::Picture(world, screen, "Dim", {0, 0, 0}, kCoverSize, "", kDimColor)
        ->GetComponent<UIRect>()
        ->raycastTarget = true;
    // Panels higher than 6 take the tall artwork: the leaderboards with 8.6 do, the sign-in box
    // with 4.0 and the achievement with 4.8 do not.
    kit::Picture(world, screen, "Panel", centre, size, size.y > 6 ? "ui/panel_tall" : "ui/panel_box")
        ->GetComponent<UIRect>()
        ->raycastTarget = true;
    // The panel's upper edge. For the sign-in box that is 0.6 + 4.0 / 2 = 2.6, which puts the
    // ribbon at 2.5 and the title at 2.57.
    const Vector3 top = centre + Vector3{0, size.y * 0.5f, 0};
    kit::Picture(world, screen, "Ribbon", top + Vector3{0, -0.1f, 0}, kRibbonSize, "ui/title_ribbon");
    kit::LocalizedLabel(world, screen, "Title", top + Vector3{0, -0.03f, 0}, {kRibbonSize.x - 0.9f, 0.5f},
                        titleKey, kTitleHeight, kBodyColor);
    // The screen is hidden before its builder adds the rest of its children; Ask() or Show()
    // activates it later.
    screen->SetActive(false);
    return screen;
}

// The round close button at the frame's top right and the caption button at its foot.
void CloseButtons(World& world, GameObject* screen, Vector3 centre, Vector2 size,
                  const std::function<void()>& onClose) {
    // The button is 0.62 wide, so a centre 0.33 in from both edges leaves 0.02 between it and the
    // panel's corner.
    const Vector3 corner{centre.x + size.x * 0.5f - 0.33f, centre.y + size.y * 0.5f - 0.33f, 0};
    // Both buttons get their own copy of onClose, hence the const reference that is not moved
    // from.
    AddClick(kit::Picture(world, screen, "Button_Close", corner, kCloseSize, "ui/button_close"), onClose);
    CaptionButton(world, screen, "Button_OK", {centre.x, centre.y - size.y * 0.5f + 0.6f, 0}, "ui/button",
                  "SERVICES_CLOSE", onClose);
}

// The provider's own formatting wins; without it the plain number is shown. The temporary string
// lives until the AppendLiteral call is over, so the view into it stays valid.
std::string ScoreText(const LeaderboardScore& s) {
    std::string out;
    AppendLiteral(out, s.formattedValue.empty() ? std::to_string(s.value) : s.formattedValue);
    return out;
}

// Falls back on the user id when there is no name. Either may contain "<", so it goes through
// AppendLiteral before it reaches a label that reads mark-up.
std::string NameText(const LeaderboardScore& s) {
    std::string out;
    AppendLiteral(out, s.userName.empty() ? s.userId : s.userName);
    return out;
}

}  // namespace

// Appends to what out already holds; callers that reuse a string clear it first. Going byte by
// byte cannot split a character, because the bytes of a multi-byte UTF-8 character are all 0x80 or
// above and "<" is 0x3C.
void AppendLiteral(std::string& out, std::string_view text) {
    for (char c : text) {
        if (c == '<')
            out.append(kLiteralLess);
        else
            out.push_back(c);
    }
}

// --- the sign-in dialogue ------------------------------------------------------------------

void SignInDialogue::Ask(Answer answer) {
    // The earlier asker is set aside and called last, when the new question is stored and on
    // screen. Its callback may itself call Ask(), and would otherwise have its new question
    // overwritten by the lines below.
    Answer earlier = std::move(_answer);
    _answer = std::move(answer);
    _name.clear();
    _caretOn = true;
    _blinkSeconds = 0;
    gameObject().SetActive(true);
    Refresh();
    if (earlier) {
        Log::Warning("[SignInDialogue] Ask() while a name is asked already; the earlier asker gets none");
        earlier(std::nullopt);
    }
}

void SignInDialogue::OnButton_OK() {
    // Return reaches this from Update() without passing the button, so the disabled button alone
    // would not keep an empty name back.
    if (_name.empty()) return;
    Finish(_name);
}

// Also what the back key runs, through the window list, so the asker is answered in that case too.
void SignInDialogue::OnButton_Cancel() {
    Finish(std::nullopt);
}

// Ends the dialogue with one answer. It hides first and calls last: the callback may call Ask()
// again, and hiding after that would close the new question. The name comes by value, so Ask()
// clearing _name does not touch it.
void SignInDialogue::Finish(std::optional<std::string> name) {
    gameObject().SetActive(false);
    Answer answer = std::move(_answer);
    // A moved-from std::function has no specified content. Emptying it explicitly is what makes a
    // second Finish() or a later OnDestroy() answer nobody.
    _answer = nullptr;
    if (answer) answer(std::move(name));
}

void SignInDialogue::OnDestroy() {
    // The scene ends under an open dialogue: the asker learns that no name came.
    Answer answer = std::move(_answer);
    _answer = nullptr;
    if (answer) answer(std::nullopt);
}

// Handles one frame of input in a fixed order: typed characters, Backspace, the caret, then
// Return. A letter and Return arriving in the same frame therefore send the name with that letter.
void SignInDialogue::Update(float deltaSeconds) {
    const Input& input = world().input();
    bool changed = false;
    const std::string& typed = input.typedText();
    for (size_t i = 0; i < typed.size();) {
        // One character: its lead byte and the continuation bytes after it.
        size_t end = i + 1;
        while (end < typed.size() && IsContinuation(static_cast<unsigned char>(typed[end]))) ++end;
        const auto lead = static_cast<unsigned char>(typed[i]);
        // Control codes that come with the typed text, such as 0x08 or 0x0D, are not part of a
        // name. Backspace and Return are handled as keys further down.
        const bool control = lead < 0x20 || lead == 0x7F;
        // The limit is checked before each character, so a long burst of text is cut after the
        // sixteenth. It counts characters: sixteen Cyrillic letters fit although they take 32
        // bytes. A stray continuation byte in the lead position is dropped.
        if (!control && !IsContinuation(lead) && CharacterCount(_name) < kMaxNameCharacters) {
            _name.append(typed, i, end - i);
            changed = true;
        }
        // Moves on past refused characters as well, so the loop ends whatever was typed.
        i = end;
    }
    if (input.GetKeyDown(KeyCode::Backspace) && !_name.empty()) {
        // Walks back from the last byte to the one that starts the character and cuts there. For
        // "aé", bytes 61 C3 A9, end goes from 2 to 1 and "a" remains; removing a single byte would
        // leave broken UTF-8.
        size_t end = _name.size() - 1;
        while (end > 0 && IsContinuation(static_cast<unsigned char>(_name[end]))) --end;
        _name.erase(end);
        changed = true;
    }
    if (changed) {
        // The caret stays on while the player types.
        _caretOn = true;
        _blinkSeconds = 0;
    } else if ((_blinkSeconds += deltaSeconds) >= kCaretBlinkSeconds) {
        // Keeps the time beyond the half second so the rhythm does not drift: 0.4 s plus a frame
        // of 0.2 s toggles the caret and leaves 0.1 s. A long frame of 1.2 s still toggles it
        // once.
        _blinkSeconds = std::fmod(_blinkSeconds, kCaretBlinkSeconds);
        _caretOn = !_caretOn;
        changed = true;
    }
    if (changed) Refresh();
    // Last, because OK hides the dialogue and runs the asker's callback, which may start a new
    // question.
    if (input.GetKeyDown(KeyCode::Return)) OnButton_OK();
}

// Brings the OK button and the field in line with _name and the caret. Ask() calls it directly,
// since Update() does so only after a change.
void SignInDialogue::Refresh() {
    if (_button_OK) _button_OK->interactable = !_name.empty();
    if (!_text_Name) return;
    _shown.clear();
    AppendLiteral(_shown, _name);
    // The caret is appended after the name has been made literal: its own colour mark-up must
    // reach the label unchanged, while a "<" typed by the player must not open a tag.
    _shown.append(_caretOn ? kCaretOn : kCaretOff);
    _text_Name->text = _shown;
}

// --- the leaderboards ----------------------------------------------------------------------

void LeaderboardScreen::Show() {
    // Shown before the fetch, because Fill() refuses answers for a hidden screen and a provider
    // may answer inside the LoadScores() call.
    gameObject().SetActive(true);
    // One number for both boards of this showing. If the screen is closed and shown again, the
    // number goes from 1 to 2 and a late answer that carries 1 is ignored.
    const uint64_t request = ++_request;
    // The answer may come when the scene is gone; the handle reads empty then and the callback
    // does nothing.
    Ref<LeaderboardScreen> self(this);
    for (size_t b = 0; b < _boards.size(); ++b) {
        Board& board = _boards[b];
        // Rows from the last showing would otherwise stand beside the connecting text.
        for (Row& row : board._rows) row.row->SetActive(false);
        SetText(board._text_Empty, Localized("UI_CONNECTING"));
        board._text_Empty->gameObject().SetActive(true);
        GameServices::Get().LoadScores(board._leaderboardId, LeaderboardStart::TopScores, kRowCount,
                                       LeaderboardCollection::Public, LeaderboardTimeSpan::AllTime,
                                       [self, b, request](const std::vector<LeaderboardScore>& scores) {
                                           if (self) self->Fill(b, request, scores);
                                       });
    }
}

void LeaderboardScreen::Fill(size_t b, uint64_t request, const std::vector<LeaderboardScore>& scores) {
    // Both tests are needed: after closing, the number is still current but the screen is
    // inactive; after reopening, the screen is active but the number has moved on.
    if (request != _request || !gameObject().activeSelf()) return;  // closed, or shown again since
    Board& board = _boards[b];
    for (size_t i = 0; i < board._rows.size(); ++i) {
        Row& row = board._rows[i];
        // Rows beyond the answer are hidden: three scores show rows 0 to 2 and hide 3 to 9. Scores
        // beyond the built rows are left out.
        row.row->SetActive(i < scores.size());
        if (i >= scores.size()) continue;
        const LeaderboardScore& s = scores[i];
        // A rank of zero or less counts as not given and the place in the list stands in for it,
        // so the third entry shows 3.
        SetText(row.rank, std::to_string(s.rank > 0 ? s.rank : static_cast<int>(i) + 1));
        SetText(row.name, NameText(s));
        SetText(row.score, ScoreText(s));
    }
    if (scores.empty()) SetText(board._text_Empty, Localized("SERVICES_NO_SCORES"));
    board._text_Empty->gameObject().SetActive(scores.empty());
}

void LeaderboardScreen::OnButton_Close() {
    gameObject().SetActive(false);
}

// --- the achievement -----------------------------------------------------------------------

void AchievementScreen::Show() {
    gameObject().SetActive(true);
    // Works as on the leaderboards: the number and the handle below guard against answers that
    // come too late.
    const uint64_t request = ++_request;
    SetText(_text_State, Localized("UI_CONNECTING"));
    SetText(_text_Detail, "");
    // Neither locked nor unlocked is known yet, so the lock stays away until Fill() decides.
    if (_lock) _lock->SetActive(false);
    Ref<AchievementScreen> self(this);
    GameServices::Get().LoadAchievements([self, request](const std::vector<AchievementState>& achievements) {
        if (self) self->Fill(request, achievements);
    });
}

void AchievementScreen::Fill(uint64_t request, const std::vector<AchievementState>& achievements) {
    if (request != _request || !gameObject().activeSelf()) return;
    auto it = std::find_if(achievements.begin(), achievements.end(),
                           [this](const AchievementState& a) { return a.id == _achievementId; });
    // One without progress is not in the answer: locked at 0 %.
    const AchievementState state = it != achievements.end() ? *it : AchievementState{_achievementId};
    if (_lock) _lock->SetActive(!state.unlocked);
    if (state.unlocked) {
        SetText(_text_State, Localized("SERVICES_UNLOCKED"));
        // The date is written in the style of the language saved in the preferences; a time of
        // zero or below leaves the line empty.
        const std::string_view culture = CultureOfLanguage(Prefs::GetString(PrefKeys::System_Language));
        SetText(_text_Detail, state.unlockedMicros > 0
                                  ? LocalDateTime::FromMicros(state.unlockedMicros).ToCultureString(culture)
                                  : std::string());
        return;
    }
    SetText(_text_State, Localized("SERVICES_LOCKED"));
    // NaN would pass through std::clamp, and converting it to int is undefined, so anything not
    // finite counts as 0. Rounding down shows 99.9 as 99%, so a locked achievement reads 100% only
    // when its value has really reached that.
    const double percent = std::isfinite(state.percent) ? std::clamp(state.percent, 0.0, 100.0) : 0.0;
    SetText(_text_Detail, std::to_string(static_cast<int>(std::floor(percent))) + "%");
}

void AchievementScreen::OnButton_Close() {
    gameObject().SetActive(false);
}

// --- the screens as the provider sees them ---------------------------------------------------

void GameServiceScreens::Awake() {
    ServiceScreens::Install(this);
}

void GameServiceScreens::OnDestroy() {
    // Clears the entry only if it is still this one; screens installed since then by another scene
    // stay in place.
    if (ServiceScreens::Get() == this) ServiceScreens::Install(nullptr);
}

// Needs _signIn, which BuildServiceScreens sets right after it adds the component; the two methods
// below rely on their pointers in the same way.
void GameServiceScreens::AskDisplayName(std::function<void(std::optional<std::string> name)> answer) {
    _signIn->Ask(std::move(answer));
}

void GameServiceScreens::ShowLeaderboards() {
    _leaderboards->Show();
}

void GameServiceScreens::ShowAchievements() {
    _achievement->Show();
}

// --- building ------------------------------------------------------------------------------

namespace {

SignInDialogue* BuildSignIn(World& world, GameObject* holder) {
    GameObject* screen =
        ScreenFrame(world, holder, "Screen_SignIn", kSignInCentre, kSignInSize, "SERVICES_SIGNIN_TITLE");
    // The component sits on the screen's root object, so activating its own object shows or hides
    // the veil, the panel and the buttons together.
    auto* dialogue = screen->AddComponent<SignInDialogue>();
    const Vector3 c = kSignInCentre;
    kit::LocalizedLabel(world, screen, "Ask", c + Vector3{0, 0.95f, 0}, {kSignInSize.x - 0.6f, 0.8f},
                        "SERVICES_SIGNIN_ASK", 0.25f, kBodyColor);
    const Vector3 field = c + Vector3{0, 0.05f, 0};
    kit::Picture(world, screen, "Field", field, kFieldSize, "ui/collection_inset");
    dialogue->_text_Name =
        LabelOf(kit::Label(world, screen, "Text_Name", field, {kFieldSize.x - 0.4f, kFieldSize.y - 0.1f}, "",
                           "latin_dynamic", kNameHeight, TextLabel::Alignment::Left, kBodyColor));
    const float buttonY = c.y - 1.05f;
    // This button is kept because Refresh() enables it only while there is a name. Cancel needs no
    // such control.
    dialogue->_button_OK = CaptionButton(world, screen, "Button_OK", {-1.05f, buttonY, 0}, "ui/button",
                                         "UI_BUTTON_OK", [dialogue] { dialogue->OnButton_OK(); });
    CaptionButton(world, screen, "Button_Cancel", {1.05f, buttonY, 0}, "ui/button_red", "SERVICES_CANCEL",
                  [dialogue] { dialogue->OnButton_Cancel(); });
    return dialogue;
}

// Label positions are centres, so half the width is added to a left edge and taken from a right
// edge: the rank is centred at -2.2 + 0.25 = -1.95, the score at 2.2 - 0.6 = 1.6. The three labels
// hang under one row object, so one switch hides them all.
LeaderboardScreen::Row BuildRow(World& world, GameObject* parent, int index, float y) {
    LeaderboardScreen::Row row;
    row.row = world.CreateObject("Row_" + std::to_string(index), parent);
    const auto left = TextLabel::Alignment::Left;
    row.rank = LabelOf(kit::Label(world, row.row, "Rank", {kRankX + 0.25f, y, 0}, {0.5f, kRowStep}, "",
                                  "latin_dynamic", kRowHeight, left, kSmallPrintColor));
    row.name = LabelOf(kit::Label(world, row.row, "Name", {kNameX + 1.35f, y, 0}, {2.7f, kRowStep}, "",
                                  "latin_dynamic", kRowHeight, left, kBodyColor));
    row.score = LabelOf(kit::Label(world, row.row, "Score", {kScoreRightX - 0.6f, y, 0}, {1.2f, kRowStep}, "",
                                   "latin_dynamic", kRowHeight, TextLabel::Alignment::Right, kBodyColor));
    row.row->SetActive(false);
    return row;
}

LeaderboardScreen* BuildLeaderboards(World& world, GameObject* holder, const SettingsValues& ids) {
    GameObject* o = ScreenFrame(world, holder, "Screen_Leaderboard", kBoardsCentre, kBoardsSize,
                                "SERVICES_LEADERBOARD_TITLE");
    auto* screen = o->AddComponent<LeaderboardScreen>();
    CloseButtons(world, o, kBoardsCentre, kBoardsSize, [screen] { screen->OnButton_Close(); });

    struct BoardEntry {
        const char* name;
        const char* key;
        std::string id;
    };
    // An id missing from the settings becomes an empty string and its board is built all the same.
    // The order here becomes the order of _boards.
    const BoardEntry entries[] = {
        {"Board_Items", "SERVICES_BOARD_ITEMS", ids.leaderboardItemsId.value_or("")},
        {"Board_Rebirth", "SERVICES_BOARD_REBIRTH", ids.leaderboardRebirthId.value_or("")}};
    float y = kFirstHeadingY;
    for (const BoardEntry& e : entries) {
        GameObject* board = world.CreateObject(e.name, o);
        kit::LocalizedLabel(world, board, "Heading", {0, y, 0}, {kBoardsSize.x - 0.8f, 0.4f}, e.key, 0.27f,
                            kBodyColor);
        y -= kHeadingGap;
        LeaderboardScreen::Board b;
        b._leaderboardId = e.id;
        // Lies at the height of the third row (2.87 - 0.58 = 2.29 on the first board). It shares
        // that space with the rows, which are hidden while it shows.
        b._text_Empty = LabelOf(kit::Label(world, board, "Text_Empty", {0, y - kRowStep * 2, 0},
                                           {kBoardsSize.x - 0.8f, 0.4f}, "", "latin_dynamic", 0.24f,
                                           TextLabel::Alignment::Center, kSmallPrintColor));
        for (int i = 0; i < LeaderboardScreen::kRowCount; ++i) {
            b._rows.push_back(BuildRow(world, board, i, y));
            y -= kRowStep;
        }
        // The row loop has already gone one step below the last row. Taking that step off the gap,
        // 0.45 - 0.29 = 0.16, puts the next heading exactly 0.45 below the last row.
        y -= kBoardGap - kRowStep;
        screen->_boards.push_back(std::move(b));
    }
    return screen;
}

AchievementScreen* BuildAchievement(World& world, GameObject* holder, const SettingsValues& ids) {
    GameObject* o = ScreenFrame(world, holder, "Screen_Achievement", kAchievementCentre, kAchievementSize,
                                "SERVICES_ACHIEVEMENT_TITLE");
    auto* screen = o->AddComponent<AchievementScreen>();
    CloseButtons(world, o, kAchievementCentre, kAchievementSize, [screen] { screen->OnButton_Close(); });
    screen->_achievementId = ids.achievementId.value_or("");
    const Vector3 c = kAchievementCentre;
    const Vector3 icon = c + Vector3{0, 1.2f, 0};
    kit::Picture(world, o, "Icon", icon, {1.0f, 1.0f}, "ui/icon_collection");
    // The lock overlaps the lower right corner of the icon; Show() and Fill() switch it.
    screen->_lock =
        kit::Picture(world, o, "Lock", icon + Vector3{0.38f, -0.35f, 0}, {0.45f, 0.45f}, "ui/lock");
    const Vector2 line{kAchievementSize.x - 0.6f, 0.42f};
    kit::LocalizedLabel(world, o, "Name", c + Vector3{0, 0.4f, 0}, line, "SERVICES_ACHIEVEMENT_NAME", 0.3f,
                        kBodyColor);
    kit::LocalizedLabel(world, o, "Desc", c + Vector3{0, -0.15f, 0}, {line.x, 0.7f},
                        "SERVICES_ACHIEVEMENT_DESC", 0.22f, kSmallPrintColor);
    // Both lines start empty because Show() writes them before they are seen.
    screen->_text_State =
        LabelOf(kit::Label(world, o, "Text_State", c + Vector3{0, -0.72f, 0}, line, "", "latin_dynamic",
                           0.27f, TextLabel::Alignment::Center, kBodyColor));
    screen->_text_Detail =
        LabelOf(kit::Label(world, o, "Text_Detail", c + Vector3{0, -1.1f, 0}, line, "", "latin_dynamic",
                           0.23f, TextLabel::Alignment::Center, kSmallPrintColor));
    return screen;
}

}  // namespace

void BuildServiceScreens(World& world, GameObject* canvas, UIManager* ui) {
    if (!canvas) {
        Log::Error("[ServiceScreens] BuildServiceScreens() without a canvas");
        return;
    }
    if (canvas->transform().Find("ServiceScreens")) return;  // built already
    DataReader settings(kSettingsDataFile);
    const SettingsValues ids = ReadSettingsData(settings);
    // A settings error is logged and building goes on, so the sign-in dialogue, which needs no
    // ids, still works.
    if (!settings.ok()) Log::Error("[ServiceScreens] " + settings.error() + "; the screens have no ids");

    GameObject* holder = world.CreateObject("ServiceScreens", canvas);
    holder->transform().SetLocalPosition({0, 0, 0});
    auto* screens = holder->AddComponent<GameServiceScreens>();
    screens->_signIn = BuildSignIn(world, holder);
    screens->_leaderboards = BuildLeaderboards(world, holder, ids);
    screens->_achievement = BuildAchievement(world, holder, ids);

    // The screens are built and installed by now and close by their own buttons; only the back key
    // is lost here.
    if (!ui) {
        Log::Warning("[ServiceScreens] no UI manager; the back key does not close the service screens");
        return;
    }
    // The screens may go before the UI manager (a test, a scene torn down in parts): the window
    // list reaches them through handles that read empty then.
    WindowStack& windows = ui->Windows();
    // Turns a handle into a function that looks the screen up at the moment of the call and gives
    // null once it is gone. It is generic because the three handles have different types.
    auto screen = [](auto ref) { return [ref] { return ref.Get() ? &ref.Get()->gameObject() : nullptr; }; };
    const Ref<SignInDialogue> signIn(screens->_signIn);
    const Ref<LeaderboardScreen> boards(screens->_leaderboards);
    const Ref<AchievementScreen> achievement(screens->_achievement);
    // Closing goes through OnButton_Cancel() and not through plain hiding, since a waiting asker
    // must still get its answer.
    windows.Register({"ServiceSignIn", screen(signIn), nullptr,
                      [signIn] {
                          if (SignInDialogue* d = signIn.Get()) d->OnButton_Cancel();
                      },
                      kRank_ServiceSignIn});
    windows.Register({"ServiceLeaderboard", screen(boards), nullptr,
                      [boards] {
                          if (LeaderboardScreen* b = boards.Get()) b->OnButton_Close();
                      },
                      kRank_ServiceLeaderboard});
    windows.Register({"ServiceAchievement", screen(achievement), nullptr,
                      [achievement] {
                          if (AchievementScreen* a = achievement.Get()) a->OnButton_Close();
                      },
                      kRank_ServiceAchievement});
}

}  // namespace nc
