import QtQuick
import QtQuick.Controls
import QtTest
import Tavuro

// Each control of the home screen and the volume controls reaches the
// controller behind it: the result is read back from the real App, not from
// the control's own signal.
TestCase {
    id: test

    name: "Wiring"
    width: 400
    height: 700
    visible: true
    when: windowShown

    Component { id: tabComponent; StationsTab { width: 400; height: 700 } }
    Component { id: sliderComponent; VolumeSlider { width: 360 } }
    Component { id: compactComponent; VolumeSliderCompact {} }
    Component { id: settingsComponent; SettingsScreen { width: 400; height: 700 } }

    function settled() {
        tryVerify(() => !App.stations.state.isLoading, 5000)
    }

    function makeTab() {
        App.stations.clearFilters()
        settled()
        const tab = createTemporaryObject(tabComponent, test)
        tryVerify(() => App.genres.items.length > 0 && App.countries.items.length > 0, 5000)
        return tab
    }

    function test_headerChoicesReachTheCatalogue() {
        const tab = makeTab()
        const header = findChild(tab, "genreChip").parent
        const genre = App.genres.items[0].name
        const country = App.countries.items[0].name

        findChild(tab, "genreChip").chosen(genre)
        tryCompare(App.stations.state, "selectedGenre", genre)
        findChild(tab, "countryChip").chosen(country)
        tryCompare(App.stations.state, "selectedCountry", country)
        findChild(tab, "sortChip").chosen("votes")
        tryCompare(App.stations.state, "sortBy", "votes")
        settled()

        const clearAll = findChild(tab, "clearAllChip")
        verify(clearAll.visible)
        clearAll.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        tryCompare(App.stations.state, "selectedGenre", "")
        compare(App.stations.state.selectedCountry, "")

        // The cross of an active chip, clicked, clears its filter.
        findChild(tab, "genreChip").chosen(genre)
        tryCompare(App.stations.state, "selectedGenre", genre)
        const chip = findChild(tab, "genreChip")
        // The chip has its new label and width before the click is aimed.
        tryCompare(chip, "label", genre)
        // Clear All had the focus, so the row is scrolled to its end; the
        // focus on the genre chip brings it back into sight.
        chip.forceActiveFocus(Qt.BacktabFocusReason)
        wait(50)
        waitForRendering(tab)
        mouseClick(chip, chip.width - 16, chip.height / 2)
        tryCompare(App.stations.state, "selectedGenre", "")
        verify(!findChild(chip, "filterMenu").visible)
        findChild(tab, "sortChip").chosen("")
        settled()
    }

    function test_scrollingToTheEndLoadsTheNextPage() {
        const tab = makeTab()
        const view = findChild(tab, "stationsView")
        tryVerify(() => view.visible && view.count >= 50, 5000)
        const before = App.stations.state.currentPage
        view.positionViewAtEnd()
        view.contentY += 1
        tryVerify(() => App.stations.state.currentPage === before + 1, 5000)
        tryVerify(() => view.count >= 100, 5000)
    }

    function test_volumeRowMutesAndSets() {
        App.player.requestSetVolume(0.5)
        tryCompare(App.player.state, "volume", 0.5)
        const row = createTemporaryObject(sliderComponent, test)
        mouseClick(findChild(row, "muteButton"))
        tryCompare(App.player.state, "volume", 0)
        mouseClick(findChild(row, "muteButton"))
        tryCompare(App.player.state, "volume", 0.5, 3000, "unmute brings back the volume before")

        const slider = findChild(row, "volumeSlider")
        slider.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Right)
        tryCompare(App.player.state, "volume", 0.55)
        mouseClick(slider, slider.width - 2, slider.height / 2)
        tryVerify(() => App.player.state.volume > 0.95)
    }

    function test_compactButtonOpensThePopupWithTheSliderFocused() {
        App.player.requestSetVolume(0.3)
        tryCompare(App.player.state, "volume", 0.3)
        const button = createTemporaryObject(compactComponent, test)
        compare(button.accessibleName, "Volume")
        mouseClick(button)
        const popup = findChild(button, "volumePopup")
        tryVerify(() => popup.opened)
        const slider = findChild(popup.contentItem, "popupSlider")
        verify(slider.activeFocus, "the arrows work at once")
        keyClick(Qt.Key_Up)
        tryCompare(App.player.state, "volume", 0.35)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !popup.visible)
    }

    // The settings' output list is the player's; a choice by keyboard is
    // stored and reaches the player at once, and so does the default.
    function test_soundOutputChosenByKeyboard() {
        const screen = createTemporaryObject(settingsComponent, test)
        const box = findChild(screen, "soundOutputBox")
        compare(box.count, 3)
        compare(box.textAt(0), "System default")
        compare(box.textAt(2), "Headset")
        box.forceActiveFocus(Qt.TabFocusReason)
        box.currentIndex = 0
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        tryCompare(App.settings.state, "audioDevice", "test/headset", 3000)
        compare(StreamTitles.device(), "test/headset")
        compare(box.displayText, "Headset")
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        tryCompare(App.settings.state, "audioDevice", "", 3000)
        compare(StreamTitles.device(), "")
    }

    function test_autostartSwitchIsStored() {
        const screen = createTemporaryObject(settingsComponent, test)
        const row = findChild(screen, "autostartRow")
        const before = App.settings.state.autostart
        findChild(row, "toggle").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        tryVerify(() => App.settings.state.autostart === !before, 3000)
        keyClick(Qt.Key_Return)
        tryVerify(() => App.settings.state.autostart === before, 3000)
    }
}
