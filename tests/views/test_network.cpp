// The network page: the settings it reads from the console, the texts it
// sends, and what it refuses: settings that cannot work, values that would
// break the "KEY=value" lines, and passwords that would be shown.
#include <string>

#include "protocol/frame.h"
#include "views/setup/network.h"
#include "plat.h"
#include "routing_fixture.h"
#include "shell/textentry.h"

namespace {

class NetworkPage : public RoutingTest {
protected:
    network_state_t *page() { return network_state; }
    std::string text(lv_obj_t *label) { return lv_label_get_text(label); }
    std::string message() { return network_message_label() ? lv_label_get_text(network_message_label()) : ""; }
    // Types into a field as the user does: open it, replace the text, Enter.
    void type_into(lv_obj_t *field, const char *typed, bool paste = false)
    {
        click(field);
        ASSERT_TRUE(textentry_is_open());
        if (paste)
            plat_edit_paste(typed);
        else
            plat_edit_input_text(typed);
        plat_edit_input_key(LV_KEY_ENTER, false);
    }
    std::vector<std::string> sets() { return config_texts(PROTO_CMD_CONFIG_SET); }
    // Shows the page and lets the console's answers to its queries arrive.
    void open_page()
    {
        show("network", 0);
        link->run_for(100);
        sim().clear_log();
    }
    // A sent setting is answered with the green notice, which holds touches
    // for 2 s.
    void let_notice_go() { wait(2100); }
    void static_lan(const char *ip, const char *mask, const char *gw)
    {
        network_on_config("ETH_DHCP", "off");
        network_on_config("ETH_IP", ip);
        network_on_config("ETH_NETMASK", mask);
        network_on_config("ETH_GATEWAY", gw);
        network_on_config("ETH_DNS", "8.8.4.4");
    }
};

} // namespace

TEST_F(NetworkPage, ReadsTheConsolesSettingsAndNeverShowsPasswords)
{
    const std::pair<const char *, const char *> config[] = {
        {"ETH_DHCP", "off"},
        {"ETH_IP", "192.168.1.20"},
        {"ETH_NETMASK", "255.255.255.0"},
        {"ETH_GATEWAY", "192.168.1.1"},
        {"ETH_DNS", "1.1.1.1"},
        {"WIFI_MODE", "sta"},
        {"AP_SSID", "Mixer"},
        {"AP_KEY", "secret123"},
        {"STA_SSID", "Studio"},
        {"STA_KEY", "hidden99"},
        {"WIFI_DHCP", "on"},
        {"WIFI_STATE", "up"},
        {"APIP", "10.0.0.1"},
        {"DOMAIN", "mixer.local"},
    };
    for (const auto &kv : config) sim().set_config(kv.first, kv.second);
    show("network", 0);
    ASSERT_NE(page(), nullptr);
    const std::vector<std::string> queries = config_texts(PROTO_CMD_CONFIG_GET);
    const std::vector<std::string> want = {
        "ETH_DHCP=\nETH_IP=\nETH_NETMASK=\nETH_GATEWAY=\nETH_DNS=\n", "AP_SSID=\nAP_KEY=\nSTA_SSID=\nSTA_KEY=\nAPIP=\nDOMAIN=\n",
        "WIFI_MODE=\nWIFI_DHCP=\nWIFI_IP=\nWIFI_NETMASK=\nWIFI_GATEWAY=\nWIFI_DNS=\nWIFI_STATE=\n"};
    EXPECT_EQ(queries, want);
    ASSERT_TRUE(link->run_until([&] { return text(page()->ap_url) != "URL: "; }));
    link->run_for(40);
    EXPECT_FALSE(checked(page()->lan_dhcp));
    EXPECT_EQ(text(page()->lan_values[0]), "192.168.1.20");
    EXPECT_EQ(text(page()->lan_values[1]), "255.255.255.0");
    EXPECT_EQ(text(page()->lan_values[2]), "192.168.1.1");
    EXPECT_EQ(text(page()->lan_values[3]), "1.1.1.1");
    EXPECT_TRUE(checked(page()->sta_box));
    EXPECT_FALSE(checked(page()->ap_box));
    EXPECT_EQ(ui_pagestack_visible(page()->stack), page()->sta_page);
    EXPECT_FALSE(hidden(page()->wifi_btn));
    EXPECT_EQ(text(page()->ap_ssid), "Mixer");
    EXPECT_EQ(text(page()->sta_ssid), "Studio");
    EXPECT_EQ(text(page()->ap_key), "");
    EXPECT_EQ(std::string(page()->ap_key_text), "");
    EXPECT_EQ(text(page()->ap_ip), "IP: 10.0.0.1");
    EXPECT_EQ(text(page()->ap_url), "URL: http://mixer.local/");
    EXPECT_EQ(lv_obj_get_style_img_recolor(page()->wifi_img, 0).full, 0x07E0);

    network_on_config("WIFI_MODE", "ap");
    network_on_config("DOMAIN", "");
    network_on_config("WIFI_STATE", "down");
    EXPECT_EQ(ui_pagestack_visible(page()->stack), page()->ap_page);
    EXPECT_TRUE(hidden(page()->wifi_btn));
    EXPECT_EQ(text(page()->ap_url), "URL: ");
    EXPECT_EQ(lv_obj_get_style_img_recolor(page()->wifi_img, 0).full, 0xF800);
}

// Only a dotted address of four numbers below 256 is taken; DHCP resets
// the four values and greys them.
TEST_F(NetworkPage, AddressFieldsAndDhcp)
{
    open_page();
    static_lan("192.168.1.20", "255.255.255.0", "192.168.1.1");
    struct case_t {
        const char *typed, *shown;
    } cases[] = {{"192.168.1.300", "192.168.1.20"}, {"10.0.0", "192.168.1.20"}, {"10.0.0.5", "10.0.0.5"}};
    for (const case_t &c : cases) {
        type_into(page()->lan_values[0], c.typed);
        EXPECT_EQ(text(page()->lan_values[0]), c.shown) << c.typed;
    }
    click(page()->lan_dhcp);
    EXPECT_TRUE(checked(page()->lan_dhcp));
    for (lv_obj_t *v : page()->lan_values) {
        EXPECT_EQ(text(v), "0.0.0.0");
        EXPECT_TRUE(lv_obj_has_state(v, LV_STATE_DISABLED));
        EXPECT_FALSE(lv_obj_has_flag(v, LV_OBJ_FLAG_CLICKABLE));
    }
    click(page()->lan_dhcp);
    for (lv_obj_t *v : page()->lan_values) {
        EXPECT_EQ(text(v), "0.0.0.0");
        EXPECT_FALSE(lv_obj_has_state(v, LV_STATE_DISABLED));
    }
}

// Static settings that cannot work are refused before they are sent.
TEST_F(NetworkPage, StaticSettingsThatCannotWorkAreRefused)
{
    open_page();
    sim().clear_log();
    struct case_t {
        const char *ip, *mask, *gw, *message;
    } cases[] = {
        {"0.0.0.0", "255.255.255.0", "192.168.1.1", "Invalid IP address!"},
        {"192.168.1.20", "255.0.255.0", "192.168.1.1", "Invalid subnet mask!"},
        {"192.168.1.20", "0.0.0.0", "192.168.1.1", "Invalid subnet mask!"},
        {"192.168.1.20", "255.255.255.255", "192.168.1.1", "Invalid subnet mask!"},
        {"192.168.1.1", "255.255.255.0", "192.168.1.1", "The IP address must differ from the gateway!"},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.message);
        static_lan(c.ip, c.mask, c.gw);
        click(page()->lan_ok);
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(lv_obj_get_style_text_color(network_message_label(), 0).full, 0xF800);
        EXPECT_TRUE(sets().empty());
        wait(2100);
        EXPECT_EQ(network_message_label(), nullptr) << "gone after 2 s";
    }
    static_lan("192.168.1.20", "255.255.255.0", "192.168.1.1");
    click(page()->lan_ok);
    EXPECT_EQ(sets(), std::vector<std::string>{"ETH_DHCP=off\nETH_IP=192.168.1.20\nETH_NETMASK=255.255.255.0\nETH_GATEWAY="
                                               "192.168.1.1\nETH_DNS=8.8.4.4\n"});
    EXPECT_EQ(sim().frames_of(PROTO_CMD_CONFIG_SET).size(), 1u);
    sim().clear_log();
    let_notice_go();
    // Station: the same check; DHCP sends whatever the fields hold.
    network_on_config("WIFI_MODE", "sta");
    network_on_config("WIFI_DHCP", "off");
    click(page()->sta_ok);
    EXPECT_EQ(message(), "Invalid IP address!");
    EXPECT_TRUE(sets().empty());
    wait(2100);
    click(page()->sta_dhcp);
    click(page()->sta_ok);
    EXPECT_EQ(sets(), std::vector<std::string>{"WIFI_MODE=sta\nWIFI_DHCP=on\nWIFI_IP=0.0.0.0\nWIFI_NETMASK=0.0.0.0\nWIFI_"
                                               "GATEWAY=0.0.0.0\nWIFI_DNS=0.0.0.0\n"});
}

// The AP password: masked in its label and in the entry box, at least 8
// characters; no value may carry a control character into the text (a
// pasted line break is a space by then).
TEST_F(NetworkPage, AccessPointPasswordAndSafeValues)
{
    open_page();
    network_on_config("WIFI_MODE", "ap"); // makes the AP fields editable
    sim().clear_log();
    type_into(page()->ap_ssid, "Stage");
    type_into(page()->ap_key, "1234567");
    EXPECT_EQ(text(page()->ap_key), "*******");
    click(page()->ap_ok);
    EXPECT_EQ(message(), "Password must be at least 8 characters!");
    EXPECT_TRUE(sets().empty());
    wait(2100);

    click(page()->ap_key);
    plat_edit_view_t view{};
    plat_edit_get_view(&view);
    EXPECT_TRUE(view.password);
    EXPECT_EQ(std::string(view.text), "*******");
    plat_edit_input_text("12345678");
    plat_edit_input_key(LV_KEY_ENTER, false);
    EXPECT_EQ(text(page()->ap_key), "********");
    click(page()->ap_ok);
    EXPECT_EQ(sets(), std::vector<std::string>{"WIFI_MODE=ap\nAP_SSID=Stage\nAP_KEY=12345678\n"});
    sim().clear_log();
    let_notice_go();

    type_into(page()->ap_ssid, "Stage\tAP_KEY=x", true);
    EXPECT_EQ(message(), "Line breaks and control characters cannot be used!");
    EXPECT_EQ(text(page()->ap_ssid), "Stage");
    wait(2100);
    type_into(page()->ap_key, "abcdefgh\tWIFI_MODE=sta", true);
    EXPECT_EQ(std::string(page()->ap_key_text), "12345678");
}

// The SSID chooser: scan, pick, password, join.
TEST_F(NetworkPage, ChooserScansAndJoins)
{
    open_page();
    network_on_config("WIFI_MODE", "sta");
    click(page()->wifi_btn);
    EXPECT_FALSE(hidden(page()->chooser));
    sim().clear_log();
    click(page()->refresh);
    link->run_for(40);
    const auto scans = sim().frames_of(PROTO_CMD_WIFI_SCAN);
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_EQ(scans[0].bytes, (std::vector<uint8_t>{0x80, 0x03, 0x38, 0x0A, 0x71}));

    // The console's answer: a count and NUL-terminated names.
    const char names[] = "\x03Home\0Net2\0Bad\nName";
    uint8_t frame[64];
    const int n =
        proto_frame_build(frame, sizeof frame, PROTO_CMD_WIFI_SCAN, reinterpret_cast<const uint8_t *>(names), sizeof names);
    ASSERT_GT(n, 0);
    sim().send_raw(std::vector<uint8_t>(frame, frame + n));
    ASSERT_TRUE(link->run_until([&] { return lv_obj_get_child_cnt(page()->list) == 3; }));

    // OK with nothing picked: nothing sent, closed.
    click(page()->join);
    EXPECT_TRUE(hidden(page()->chooser));
    EXPECT_TRUE(sets().empty());

    click(page()->wifi_btn);
    network_on_config("AP_SSID", "x"); // any key makes the password field editable
    type_into(page()->chooser_key, "pass1234");
    EXPECT_EQ(text(page()->chooser_key), "********");
    click(lv_obj_get_child(page()->list, 0));
    click(lv_obj_get_child(page()->list, 1));
    EXPECT_FALSE(checked(lv_obj_get_child(page()->list, 0)));
    EXPECT_TRUE(checked(lv_obj_get_child(page()->list, 1)));
    click(page()->join);
    EXPECT_EQ(sets(), std::vector<std::string>{"WIFI_MODE=sta\nSTA_SSID=Net2\nSTA_KEY=pass1234\n"});
    EXPECT_EQ(text(page()->sta_ssid), "Net2");
    EXPECT_TRUE(hidden(page()->chooser));
    sim().clear_log();
    let_notice_go();

    // A name that would break the text is refused.
    click(page()->wifi_btn);
    click(lv_obj_get_child(page()->list, 2));
    click(page()->join);
    EXPECT_EQ(message(), "This network name cannot be used!");
    EXPECT_TRUE(sets().empty());
    EXPECT_EQ(text(page()->sta_ssid), "Net2");
    wait(2100);
    // The list keeps its entries until "Refresh".
    click(page()->cancel);
    show("network", 0);
    EXPECT_EQ(lv_obj_get_child_cnt(page()->list), 3u);
}

TEST_F(NetworkPage, SavedNotice)
{
    network_show_saved(); // no page yet: nothing
    EXPECT_EQ(network_message_label(), nullptr);
    show("network", 0);
    network_show_saved();
    EXPECT_EQ(message(), "Configuration saved!\nTake effect after reboot!");
    EXPECT_EQ(lv_obj_get_style_text_color(network_message_label(), 0).full, 0x07E0);
}
