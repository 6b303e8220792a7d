import QtQuick
import QtTest
import Tavuro

TestCase {
    id: test

    name: "Chips"
    width: 400
    height: 600
    visible: true
    when: windowShown

    Component {
        id: filterComponent

        FilterChip {
            items: [ { name: "jazz", count: 12 }, { name: "rock", count: 0 } ]
        }
    }

    Component {
        id: sortComponent

        SortChip {}
    }

    SignalSpy { id: chosenSpy; signalName: "chosen" }
    SignalSpy { id: clearedSpy; signalName: "cleared" }

    function menuTexts(menu) {
        const texts = []
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            texts.push(collectText(item.contentItem))
        }
        return texts
    }

    function collectText(item) {
        let parts = []
        if (item.text !== undefined && item.font !== undefined && item.font.family !== Theme.iconFont)
            parts.push(item.text)
        for (let i = 0; i < item.children.length; ++i) {
            const inner = collectText(item.children[i])
            if (inner !== "")
                parts.push(inner)
        }
        return parts.join(" ")
    }

    function openMenu(chip, name) {
        mouseClick(chip)
        const menu = findChild(chip, name)
        tryVerify(() => menu.opened)
        return menu
    }

    function test_inactiveFilterListsItemsWithCounts() {
        const chip = createTemporaryObject(filterComponent, test, { label: "Genre" })
        compare(chip.leadingIcon, "arrow_drop_down")
        compare(chip.trailingIcon, "")
        const menu = openMenu(chip, "filterMenu")
        compare(menuTexts(menu), ["jazz 12", "rock 0"])
        compare(menu.y, 40)
    }

    function test_activeFilterOffersClearFirst() {
        const chip = createTemporaryObject(filterComponent, test, { label: "jazz", active: true })
        compare(chip.trailingIcon, "close")
        compare(chip.backgroundColor, Theme.primary)
        const menu = openMenu(chip, "filterMenu")
        compare(menuTexts(menu), ["Clear filter", "jazz 12", "rock 0"])
    }

    function test_choosingFromFilterMenu_data() {
        return [
            { tag: "an item", index: 2, chosen: 1, cleared: 0 },
            { tag: "clear filter", index: 0, chosen: 0, cleared: 1 }
        ]
    }

    function test_choosingFromFilterMenu(data) {
        const chip = createTemporaryObject(filterComponent, test, { label: "jazz", active: true })
        chosenSpy.target = chip
        clearedSpy.target = chip
        chosenSpy.clear()
        clearedSpy.clear()
        const menu = openMenu(chip, "filterMenu")
        menu.itemAt(data.index).triggered()
        compare(chosenSpy.count, data.chosen)
        compare(clearedSpy.count, data.cleared)
        if (data.chosen)
            compare(chosenSpy.signalArguments[0][0], "rock")
    }

    function test_sortChipShowsCurrentOrder_data() {
        return [
            { tag: "server order", sortBy: "", label: "Favorites + Popular", highlighted: 0 },
            { tag: "votes", sortBy: "votes", label: "Top Rated", highlighted: 2 },
            { tag: "name", sortBy: "name", label: "A-Z", highlighted: 3 }
        ]
    }

    function test_sortChipShowsCurrentOrder(data) {
        const chip = createTemporaryObject(sortComponent, test, { sortBy: data.sortBy })
        compare(chip.label, data.label)
        const menu = openMenu(chip, "sortMenu")
        compare(menuTexts(menu), ["Favorites + Popular", "Popular", "Top Rated", "A-Z"])
        for (let i = 0; i < menu.count; ++i)
            compare(menu.itemAt(i).isCurrent, i === data.highlighted)
    }

    function test_sortChoiceSendsKey_data() {
        return [
            { tag: "server order", index: 0, key: "" },
            { tag: "A-Z", index: 3, key: "name" }
        ]
    }

    function test_sortChoiceSendsKey(data) {
        const chip = createTemporaryObject(sortComponent, test, { sortBy: "votes" })
        chosenSpy.target = chip
        chosenSpy.clear()
        const menu = openMenu(chip, "sortMenu")
        menu.itemAt(data.index).triggered()
        compare(chosenSpy.count, 1)
        compare(chosenSpy.signalArguments[0][0], data.key)
    }
}
