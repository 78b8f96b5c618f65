// The alert dialogue: which buttons its options show, what its buttons do, and its template.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "flow/AlertViewController.h"
#include "platform/HeadlessHost.h"
#include "platform/Widgets.h"

namespace nc {
namespace {

// Shows alert dialogues in a scene that holds just a Canvas, and checks their buttons, their
// actions and the template they are copied from. Each test goes through AlertViewController::Show,
// inspects or presses the returned controller and steps the host before it looks at whether the
// dialogue is gone. A dismissed dialogue or an unloaded template is followed through an
// ObjectHandle, which turns false once its object no longer exists.
struct AlertViewTest : ::testing::Test {
    HeadlessHost host;
    void SetUp() override {
        host.world().RegisterScene("ui", [](World& w) { w.CreateObject("Canvas"); });
        host.Load("ui");
        host.Step();
    }
    // Uses the state in the hierarchy, so a button inside a hidden row counts as hidden even if it
    // is active itself. A null component counts as hidden too.
    static bool Shown(const Component* c) { return c && c->gameObject().activeInHierarchy(); }
};

struct OptionsCase {
    const char* name;
    std::optional<AlertViewOptions> options;
    // The row is the parent object of the buttons. A caption is compared only where its button is
    // expected to show, so the empty captions in the table stand for nothing to check.
    bool row, cancel, ok;
    const char* okCaption;
    const char* cancelCaption;
};

AlertViewOptions Titles(std::optional<std::string> cancel, std::optional<std::string> ok) {
    AlertViewOptions o;
    o.cancelButtonTitle = std::move(cancel);
    o.okButtonTitle = std::move(ok);
    return o;
}

// Passing no options differs from passing options without titles: the first gives a lone button
// reading "OK", the second hides the whole row. Otherwise a button shows exactly when its title is
// set.
TEST_F(AlertViewTest, TheOptionsDecideWhichButtonsShow) {
    const OptionsCase cases[] = {
        {"no options", std::nullopt, true, false, true, "OK", ""},
        {"OK title only", Titles(std::nullopt, std::string("Got it")), true, false, true, "Got it", ""},
        {"cancel title only", Titles(std::string("Later"), std::nullopt), true, true, false, "", "Later"},
        {"both titles", Titles(std::string("No"), std::string("Yes")), true, true, true, "Yes", "No"},
        {"no titles", Titles(std::nullopt, std::nullopt), false, false, false, "", ""},
    };
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.name);
        AlertViewController* alert = AlertViewController::Show("Title", "Message", c.options);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->titleLabel->text, "Title");
        EXPECT_EQ(alert->messageLabel->text, "Message");
        EXPECT_EQ(alert->Title(), "Title");
        GameObject* row = &alert->okButton->transform().parent()->gameObject();
        EXPECT_EQ(row->activeSelf(), c.row);
        EXPECT_EQ(Shown(alert->cancelButton), c.cancel);
        EXPECT_EQ(Shown(alert->okButton), c.ok);
        if (c.ok) {
            EXPECT_EQ(alert->okButtonLabel->text, c.okCaption);
        }
        if (c.cancel) {
            EXPECT_EQ(alert->cancelButtonLabel->text, c.cancelCaption);
        }
        alert->Dismiss();
        host.Step();
    }
}

TEST_F(AlertViewTest, AButtonRunsItsActionOnceAndTheDialogueGoes) {
    int ok = 0, cancel = 0;
    AlertViewOptions options;
    options.okButtonTitle = "Yes";
    options.okButtonDelegate = [&] { ++ok; };
    options.cancelButtonTitle = "No";
    options.cancelButtonDelegate = [&] { ++cancel; };
    AlertViewController* alert = AlertViewController::Show("Quit?", "Really?", options);
    ASSERT_NE(alert, nullptr);
    // Taken before the click, since the alert pointer must not be used once the dialogue is
    // dismissed.
    ObjectHandle dialogue = alert->gameObject().handle();
    EXPECT_EQ(alert->gameObject().parentObject(), host.world().Find("Canvas"));
    alert->okButton->Click();
    host.Step();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 0);
    EXPECT_FALSE(dialogue) << "dismissed";

    // A failing action is logged; the dialogue still closes.
    options.cancelButtonDelegate = [] { throw std::runtime_error("boom"); };
    alert = AlertViewController::Show("Quit?", "Really?", options);
    dialogue = alert->gameObject().handle();
    // Calls the handler directly. The exception must not leave this call, or it would end the test
    // here, and the dialogue still has to be gone after the next step.
    alert->OnPressCancelButton();
    host.Step();
    EXPECT_FALSE(dialogue);
}

TEST_F(AlertViewTest, TheTemplateIsBuiltOnceAndAgainAfterASceneLoad) {
    GameObject* first = AlertViewController::LoadTemplate(host.world());
    AlertViewController::Show("a", "b");
    AlertViewController::Show("c", "d");
    EXPECT_EQ(AlertViewController::LoadTemplate(host.world()), first);
    EXPECT_TRUE(first->IsTemplate());
    // The handle is taken before the load because the raw pointer is of no use afterwards. The
    // Show that follows has to build a new template, not copy from the old one.
    ObjectHandle kept = first->handle();
    host.Load("ui");
    EXPECT_FALSE(kept) << "the scene took its templates with it";
    AlertViewController* alert = AlertViewController::Show("e", "f");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->titleLabel->text, "e");
}

}  // namespace
}  // namespace nc
