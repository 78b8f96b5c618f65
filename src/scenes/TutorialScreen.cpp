/*
 * Creates the tutorial manager and wires it to the unlock announcement, the hint box and the arrow
 * template. BuildTutorial works in two stages: the announcement's button is connected first and
 * needs no data file, then ReadTutorialData supplies the layout for the hints and the arrow. If
 * that read fails, the second stage is skipped and the first stays in force. CheckTutorialData
 * runs the same reads for their failures alone.
 */
#include "scenes/TutorialScreen.h"

#include "flow/MessageBox.h"
#include "flow/TutorialManager.h"
#include "flow/UIManager.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "scenes/SceneKit.h"

namespace nc {

namespace {

// In bytes this is 0x5a, 0x3a, 0x1e: 0.353 x 255 is about 90, 0.227 x 255 about 58 and 0.118 x 255
// about 30.
constexpr Color kHintTextColor{0.353f, 0.227f, 0.118f, 1};  // the panels' outline brown

// The box stands at the hints' place; its bubble, guide and text are laid out around it.
MessageBox* BuildHintBox(World& world, GameObject* canvas, const TutorialValues& v) {
    // The offsets are added to this point for each part, so moving hint.position in the data
    // shifts the bubble, guide and text together.
    const Vector3 at = v.hintPosition;
    GameObject* o = world.CreateObject("MsgBox_Tutorial", canvas);
    o->transform().SetPosition(at);
    kit::Picture(world, o, "Bubble", at + v.hintOffset, v.hintSize, v.hintBox);
    kit::Picture(world, o, "Guide", at + v.guideOffset, v.guideSize, v.guide);
    GameObject* text =
        kit::Label(world, o, "Text", at + v.hintTextOffset, v.hintTextSize, "", "latin_dynamic",
                   v.hintTextHeight, TextLabel::Alignment::Center, kHintTextColor);
    auto* box = o->AddComponent<MessageBox>();
    box->_text_Msg = text->GetComponent<TextLabel>();
    // Hands the box the same point its object was placed at, so the two must be changed together.
    box->_pos = at;
    // Starts hidden, after its parts are in place; the text is empty until something fills it.
    o->SetActive(false);
    return box;
}

}  // namespace

// Returns values even after a failure, so they may be used only once the reader's ok() has been
// checked.
TutorialValues ReadTutorialData(DataReader& data) {
    TutorialValues v;
    v.hintPosition = data.Vec("hint.position");
    v.hintOffset = data.Vec("hint.offset");
    v.hintSize = data.Size("hint.size", 6);
    v.hintBox = data.Sprite("hint.sprite");
    v.hintTextSize = data.Size("hint.textSize", 6);
    v.hintTextOffset = data.Vec("hint.textOffset");
    v.hintTextHeight = data.Float("hint.textHeight", 0.1f, 1);
    v.guide = data.Sprite("hint.guide.sprite");
    v.guideSize = data.Size("hint.guide.size", 3);
    v.guideOffset = data.Vec("hint.guide.offset");
    v.arrow = data.Sprite("arrow.sprite");
    v.arrowSize = data.Size("arrow.size", 3);
    v.arrowOffset = data.Vec("arrow.offset");
    v.arrowOrder = data.Int("arrow.sortingOrder", -1000, 1000);
    v.arrowBob = data.Vec("arrow.bob");
    // The lower bound keeps the duration of the bob above zero.
    v.arrowBobSeconds = data.Float("arrow.bobSeconds", 0.05f, 5);
    // The hints' wording is not part of this layout file; its two text keys are noted with the
    // reader instead.
    data.NoteTextKey("TUTOR_01");
    data.NoteTextKey("TUTOR_02");
    data.RejectUnread();
    return v;
}

void CheckTutorialData(DataReader& data) {
    ReadTutorialData(data);
}

void BuildTutorial(World& world, GameObject* canvas, UIManager* ui) {
    auto* tutorial = world.CreateObject("TutorialManager")->AddComponent<TutorialManager>();
    // Without a UIManager the announcement stays unconnected, but the hints and the arrow are
    // still built.
    if (ui) {
        tutorial->_msgBox_MagicKey_Unlock = ui->_msgBox_Unlock_MagicKey;
        // The announcement's button gives the gift; the back key presses the same button.
        if (Button* get = ui->_button_MagicKey_Unlocked_Ok) {
            // Clears the earlier listeners so that a press runs the gift handler alone, not a
            // former action as well.
            get->onClick.RemoveAllListeners();
            // The listener keeps a bare pointer, so the tutorial manager must live as long as this
            // button can be pressed.
            get->onClick.AddListener([tutorial] { tutorial->OnButton_MagicKey_Unlocked_Ok(); });
        }
    }
    DataReader data(kTutorialDataFile);
    const TutorialValues v = ReadTutorialData(data);
    if (!data.ok()) {
        // The guide's steps still move on; only its hints and arrow are missing.
        Log::Error("[MainScene] " + data.error() + "; the guide shows no hints");
        return;
    }
    tutorial->_msgBox_Alert = BuildHintBox(world, canvas, v);
    tutorial->_hintPosition = v.hintPosition;
    tutorial->_arrowOffset = v.arrowOffset;
    tutorial->_arrowBob = v.arrowBob;
    tutorial->_arrowBobSeconds = v.arrowBobSeconds;
    // Set only on this path: after a failed read the hint box and the arrow template keep the
    // manager's own defaults.
    tutorial->_template_Arrow =
        kit::SpriteTemplate(world, "Tutorial_Arrow", v.arrow, v.arrowSize, v.arrowOrder);
}

}  // namespace nc
