pragma Singleton
import QtQuick

// How numbers and station details read on screen.
QtObject {
    // 1234 -> "1.2K", 2000000 -> "2.0M", 999 -> "999".
    function formatVotes(count) {
        if (count >= 1000000)
            return (count / 1000000).toFixed(1) + "M"
        if (count >= 1000)
            return (count / 1000).toFixed(1) + "K"
        return String(Math.round(count))
    }

    // First tag, country and bitrate, as far as the station has them.
    function subtitleParts(tagList, country, bitrate) {
        const parts = []
        if (tagList && tagList.length > 0 && tagList[0].length > 0)
            parts.push(tagList[0])
        if (country && country.length > 0)
            parts.push(country)
        if (bitrate > 0)
            parts.push(bitrate + "kbps")
        return parts
    }

    function subtitle(tagList, country, bitrate) {
        return subtitleParts(tagList, country, bitrate).join(" \u2022 ")
    }

    // The stream as the player decodes it, "MP3 · 128 kbps"; until the player
    // knows, the catalogue's bitrate alone.
    function streamFormat(codec, bitrate, catalogueBitrate) {
        const parts = []
        if (codec && codec.length > 0)
            parts.push(codec.toUpperCase())
        const rate = bitrate > 0 ? bitrate : codec && codec.length > 0 ? 0 : catalogueBitrate
        if (rate > 0)
            parts.push(rate + " kbps")
        return parts.join(" \u00b7 ")
    }

    function volumeIcon(volume) {
        if (volume <= 0)
            return "volume_off"
        if (volume < 0.3)
            return "volume_mute"
        if (volume < 0.7)
            return "volume_down"
        return "volume_up"
    }

    // Halves round away from zero: 0.005 reads 1%.
    function volumePercent(volume) {
        return Math.round(volume * 100) + "%"
    }

    readonly property var sortOptions: [
        { key: "", value: "__default__", label: qsTr("Favorites + Popular"), icon: "favorite" },
        { key: "clickcount", value: "clickcount", label: qsTr("Popular"), icon: "trending_up" },
        { key: "votes", value: "votes", label: qsTr("Top Rated"), icon: "star" },
        { key: "name", value: "name", label: qsTr("A-Z"), icon: "sort_by_alpha" }
    ]

    // The option for a sort key; an empty key is the server's own order, and
    // an unknown key shows as that too.
    function sortOption(key) {
        for (const option of sortOptions) {
            if (option.key === (key || ""))
                return option
        }
        return sortOptions[0]
    }

    function sortLabel(key) {
        return sortOption(key).label
    }
}
