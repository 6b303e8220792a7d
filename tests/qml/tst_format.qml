import QtQuick
import QtTest
import Tavuro

TestCase {
    name: "Format"

    function test_votes_data() {
        return [
            { tag: "one", count: 1, text: "1" },
            { tag: "999", count: 999, text: "999" },
            { tag: "1000", count: 1000, text: "1.0K" },
            { tag: "1500", count: 1500, text: "1.5K" },
            { tag: "12345", count: 12345, text: "12.3K" },
            { tag: "999999", count: 999999, text: "1000.0K" },
            { tag: "million", count: 1000000, text: "1.0M" },
            { tag: "two million", count: 2000000, text: "2.0M" }
        ]
    }
    function test_votes(data) {
        compare(Format.formatVotes(data.count), data.text)
    }

    function test_subtitle_data() {
        return [
            { tag: "all three", tags: ["rock", "pop"], country: "Croatia", bitrate: 128, text: "rock \u2022 Croatia \u2022 128kbps" },
            { tag: "none", tags: [], country: "", bitrate: 0, text: "" },
            { tag: "country only", tags: [], country: "Japan", bitrate: 0, text: "Japan" },
            { tag: "tag and bitrate", tags: ["jazz"], country: "", bitrate: 64, text: "jazz \u2022 64kbps" }
        ]
    }
    function test_subtitle(data) {
        compare(Format.subtitle(data.tags, data.country, data.bitrate), data.text)
        compare(Format.subtitleParts(data.tags, data.country, data.bitrate).length,
                data.text === "" ? 0 : data.text.split(" \u2022 ").length)
    }

    function test_volume_data() {
        return [
            { tag: "silent", volume: 0, icon: "volume_off", label: "0%" },
            { tag: "half a percent", volume: 0.005, icon: "volume_mute", label: "1%" },
            { tag: "just below 0.3", volume: 0.2999, icon: "volume_mute", label: "30%" },
            { tag: "0.3", volume: 0.3, icon: "volume_down", label: "30%" },
            { tag: "just below 0.7", volume: 0.69, icon: "volume_down", label: "69%" },
            { tag: "0.7", volume: 0.7, icon: "volume_up", label: "70%" },
            { tag: "full", volume: 1, icon: "volume_up", label: "100%" }
        ]
    }
    function test_volume(data) {
        compare(Format.volumeIcon(data.volume), data.icon)
        compare(Format.volumePercent(data.volume), data.label)
    }

    function test_sortLabels_data() {
        return [
            { tag: "absent", key: "", label: "Favorites + Popular", icon: "favorite" },
            { tag: "clickcount", key: "clickcount", label: "Popular", icon: "trending_up" },
            { tag: "votes", key: "votes", label: "Top Rated", icon: "star" },
            { tag: "name", key: "name", label: "A-Z", icon: "sort_by_alpha" },
            { tag: "unknown", key: "bitrate", label: "Favorites + Popular", icon: "favorite" }
        ]
    }
    function test_sortLabels(data) {
        compare(Format.sortLabel(data.key), data.label)
        compare(Format.sortOption(data.key).icon, data.icon)
    }
}
