<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>AnimatedPlayPauseButton</name>
    <message>
        <source>Loading</source>
        <translation>جارٍ التحميل</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>إيقاف مؤقت</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>تشغيل</translation>
    </message>
</context>
<context>
    <name>ApiService</name>
    <message>
        <source>Unexpected error: %1</source>
        <translation>خطأ غير متوقع: %1</translation>
    </message>
    <message>
        <source>Failed to load stations</source>
        <translation>تعذّر تحميل المحطات</translation>
    </message>
    <message>
        <source>Station not found</source>
        <translation>لم يُعثر على المحطة</translation>
    </message>
    <message>
        <source>Failed to load countries</source>
        <translation>تعذّر تحميل البلدان</translation>
    </message>
    <message>
        <source>Failed to load genres</source>
        <translation>تعذّر تحميل الأنواع</translation>
    </message>
    <message>
        <source>Failed to get now playing info</source>
        <translation>تعذّر جلب معلومات ما يُبث الآن</translation>
    </message>
    <message>
        <source>No metadata available</source>
        <translation>لا تتوفر معلومات عن المقطع</translation>
    </message>
    <message>
        <source>Failed to vote</source>
        <translation>تعذّر التصويت</translation>
    </message>
    <message>
        <source>Connection timeout. Please check your internet connection.</source>
        <translation>انتهت مهلة الاتصال. يُرجى التحقق من اتصالك بالإنترنت.</translation>
    </message>
    <message>
        <source>Server took too long to respond.</source>
        <translation>استغرق الخادم وقتًا طويلًا للرد.</translation>
    </message>
    <message>
        <source>Resource not found.</source>
        <translation>المورد غير موجود.</translation>
    </message>
    <message>
        <source>Server error. Please try again later.</source>
        <translation>خطأ في الخادم. يُرجى المحاولة لاحقًا.</translation>
    </message>
    <message>
        <source>Server error: %1</source>
        <translation>خطأ في الخادم: %1</translation>
    </message>
    <message>
        <source>Cannot connect to server. Please check if the server is running.</source>
        <translation>تعذّر الاتصال بالخادم. يُرجى التحقق من أن الخادم يعمل.</translation>
    </message>
    <message>
        <source>Network error: %1</source>
        <translation>خطأ في الشبكة: %1</translation>
    </message>
</context>
<context>
    <name>AudioService</name>
    <message>
        <source>Playback error: %1</source>
        <translation>خطأ في التشغيل: %1</translation>
    </message>
    <message>
        <source>Audio playback is not available: %1</source>
        <translation>تشغيل الصوت غير متاح: %1</translation>
    </message>
    <message>
        <source>Failed to play station: %1</source>
        <translation>تعذّر تشغيل المحطة: %1</translation>
    </message>
    <message>
        <source>Failed to pause playback: %1</source>
        <translation>تعذّر إيقاف التشغيل مؤقتًا: %1</translation>
    </message>
    <message>
        <source>Failed to resume playback: %1</source>
        <translation>تعذّر استئناف التشغيل: %1</translation>
    </message>
    <message>
        <source>Failed to stop playback: %1</source>
        <translation>تعذّر إيقاف التشغيل: %1</translation>
    </message>
</context>
<context>
    <name>BottomNavigationBar</name>
    <message>
        <source>Stations</source>
        <translation>المحطات</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>المفضلة</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>CreditLine</name>
    <message>
        <source>by </source>
        <translation>من </translation>
    </message>
    <message>
        <source>by Tavuro</source>
        <translation>من Tavuro</translation>
    </message>
    <message>
        <source>Opens the maker&apos;s web site</source>
        <translation>يفتح موقع الشركة المطوّرة</translation>
    </message>
</context>
<context>
    <name>FavoriteRows</name>
    <message>
        <source>Favorites</source>
        <translation>المفضلة</translation>
    </message>
    <message>
        <source>Loading favorites…</source>
        <translation>جارٍ تحميل المفضلة…</translation>
    </message>
    <message>
        <source>No favorites yet: tap the heart icon on a station</source>
        <translation>لا توجد مفضلة بعد: انقر على رمز القلب في إحدى المحطات</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
</context>
<context>
    <name>FavoritesNotifier</name>
    <message>
        <source>Failed to load favorite stations: %1</source>
        <translation>تعذّر تحميل المحطات المفضلة: %1</translation>
    </message>
</context>
<context>
    <name>FavoritesPlaceholder</name>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>No favorites yet</source>
        <translation>لا توجد مفضلة بعد</translation>
    </message>
    <message>
        <source>Add stations to your favorites
by tapping the heart icon</source>
        <translation>أضف محطات إلى مفضلتك
بالنقر على رمز القلب</translation>
    </message>
    <message>
        <source>Add a station of your own</source>
        <translation>أضف محطة خاصة بك</translation>
    </message>
</context>
<context>
    <name>FavoritesScreen</name>
    <message>
        <source>Favorites</source>
        <translation>المفضلة</translation>
    </message>
    <message>
        <source>Stations of your own and playlists</source>
        <translation>محطاتك الخاصة وقوائم التشغيل</translation>
    </message>
    <message>
        <source>Add a station…</source>
        <translation>إضافة محطة…</translation>
    </message>
    <message>
        <source>Import playlist…</source>
        <translation>استيراد قائمة تشغيل…</translation>
    </message>
    <message>
        <source>Export playlist…</source>
        <translation>تصدير قائمة تشغيل…</translation>
    </message>
    <message>
        <source>Offline: this list may be out of date</source>
        <translation>غير متصل: قد لا تكون هذه القائمة محدّثة</translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation>إزالة %1؟</translation>
    </message>
    <message>
        <source>Its name and address are removed from this computer.</source>
        <translation>سيُزال اسمها وعنوانها من هذا الحاسوب.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
    <message>
        <source>Removed %1</source>
        <translation>تمت إزالة %1</translation>
    </message>
</context>
<context>
    <name>FileChooser</name>
    <message>
        <source>Export playlist</source>
        <translation>تصدير قائمة تشغيل</translation>
    </message>
    <message>
        <source>Import playlist</source>
        <translation>استيراد قائمة تشغيل</translation>
    </message>
    <message>
        <source>Playlists (*.m3u *.m3u8)</source>
        <translation>قوائم التشغيل (*.m3u *.m3u8)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>كل الملفات (*)</translation>
    </message>
</context>
<context>
    <name>FilterChip</name>
    <message>
        <source>%1 filter</source>
        <translation>عامل التصفية %1</translation>
    </message>
    <message>
        <source>Press Delete to clear this filter</source>
        <translation>اضغط Delete لمسح عامل التصفية هذا</translation>
    </message>
    <message>
        <source>Clear filter</source>
        <translation>مسح عامل التصفية</translation>
    </message>
    <message numerus="yes">
        <source>%n stations</source>
        <translation>
            <numerusform>لا محطات</numerusform>
            <numerusform>محطة واحدة</numerusform>
            <numerusform>محطتان</numerusform>
            <numerusform>%n محطات</numerusform>
            <numerusform>%n محطة</numerusform>
            <numerusform>%n محطة</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Format</name>
    <message>
        <source>Favorites + Popular</source>
        <translation>المفضلة + الأكثر شيوعًا</translation>
    </message>
    <message>
        <source>Popular</source>
        <translation>الأكثر شيوعًا</translation>
    </message>
    <message>
        <source>Top Rated</source>
        <translation>الأعلى تقييمًا</translation>
    </message>
    <message>
        <source>A-Z</source>
        <translation>A-Z</translation>
    </message>
</context>
<context>
    <name>HistoryScreen</name>
    <message>
        <source>Song history</source>
        <translation>سجل الأغاني</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>تم النسخ إلى الحافظة</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>Clear history</source>
        <translation>مسح السجل</translation>
    </message>
    <message>
        <source>No songs yet</source>
        <translation>لا توجد أغانٍ بعد</translation>
    </message>
    <message>
        <source>The stations you play and the titles you hear appear here.</source>
        <translation>تظهر هنا المحطات التي تشغّلها والأغاني التي تسمعها.</translation>
    </message>
    <message>
        <source>Songs heard</source>
        <translation>الأغاني المسموعة</translation>
    </message>
    <message>
        <source>%1 by %2, on %3, %4</source>
        <translation>%1 لـ %2، على %3، %4</translation>
    </message>
    <message>
        <source>%1, on %2, %3</source>
        <translation>%1، على %2، %3</translation>
    </message>
    <message>
        <source>Press Enter to copy the title</source>
        <translation>اضغط Enter لنسخ العنوان</translation>
    </message>
    <message>
        <source>Copy title</source>
        <translation>نسخ العنوان</translation>
    </message>
    <message>
        <source>Clear history?</source>
        <translation>مسح السجل؟</translation>
    </message>
    <message>
        <source>This removes every station and song from the history. Your favorites stay.</source>
        <translation>سيؤدي هذا إلى إزالة كل المحطات والأغاني من السجل. ستبقى مفضلتك كما هي.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>مسح</translation>
    </message>
    <message>
        <source>History cleared</source>
        <translation>تم مسح السجل</translation>
    </message>
</context>
<context>
    <name>HlsReader</name>
    <message>
        <source>its segments are encrypted</source>
        <translation>مقاطعه مشفّرة</translation>
    </message>
    <message>
        <source>its segments are fragmented MP4</source>
        <translation>مقاطعه بصيغة MP4 مجزّأة</translation>
    </message>
    <message>
        <source>its playlist names an address that is not a web stream</source>
        <translation>قائمة تشغيله تذكر عنوانًا ليس بثًّا على الويب</translation>
    </message>
    <message>
        <source>the stream ended</source>
        <translation>انتهى البث</translation>
    </message>
</context>
<context>
    <name>HomeHeader</name>
    <message>
        <source>Radio Stations</source>
        <translation>محطات الراديو</translation>
    </message>
    <message>
        <source>Search stations</source>
        <translation>البحث عن محطات</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>النوع</translation>
    </message>
    <message>
        <source>Choose a genre</source>
        <translation>اختر نوعًا</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>البلد</translation>
    </message>
    <message>
        <source>Choose a country</source>
        <translation>اختر بلدًا</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>مسح الكل</translation>
    </message>
</context>
<context>
    <name>HomeScreen</name>
    <message>
        <source>Radio Stations</source>
        <translation>محطات الراديو</translation>
    </message>
    <message>
        <source>This station is not reachable right now</source>
        <translation>لا يمكن الوصول إلى هذه المحطة حاليًا</translation>
    </message>
</context>
<context>
    <name>KeepAwake</name>
    <message>
        <source>Playing a radio station</source>
        <translation>يجري تشغيل محطة راديو</translation>
    </message>
</context>
<context>
    <name>LicencesScreen</name>
    <message>
        <source>Open-source licences</source>
        <translation>تراخيص البرمجيات مفتوحة المصدر</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>Licence texts</source>
        <translation>نصوص التراخيص</translation>
    </message>
</context>
<context>
    <name>MiniPlayer</name>
    <message>
        <source>Now playing: %1, %2</source>
        <translation>يُبث الآن: %1، %2</translation>
    </message>
    <message>
        <source>Opens the player</source>
        <translation>يفتح المشغّل</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>جارٍ إعادة الاتصال…</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>إيقاف التسجيل</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>تسجيل</translation>
    </message>
</context>
<context>
    <name>MpvStreamPlayer</name>
    <message>
        <source>Audio playback is not available: %1</source>
        <translation>تشغيل الصوت غير متاح: %1</translation>
    </message>
    <message>
        <source>Unsupported stream address (only http and https streams play)</source>
        <translation>عنوان بث غير مدعوم (تُشغَّل بثوث http وhttps فقط)</translation>
    </message>
    <message>
        <source>Stream did not open in time</source>
        <translation>لم يُفتح البث في الوقت المحدد</translation>
    </message>
    <message>
        <source>Playback stopped</source>
        <translation>توقف التشغيل</translation>
    </message>
    <message>
        <source>No audio output device could be opened (%1)</source>
        <translation>تعذّر فتح أي جهاز لإخراج الصوت (%1)</translation>
    </message>
</context>
<context>
    <name>OwnStationDialog</name>
    <message>
        <source>Added %1</source>
        <translation>تمت إضافة %1</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>تم حفظ %1</translation>
    </message>
    <message>
        <source>Add a station</source>
        <translation>إضافة محطة</translation>
    </message>
    <message>
        <source>Edit station</source>
        <translation>تعديل المحطة</translation>
    </message>
    <message>
        <source>Any web radio stream: it stays on this computer and is never sent to the catalogue.</source>
        <translation>أي بث لراديو الإنترنت: يبقى على هذا الحاسوب ولا يُرسَل إلى الفهرس أبدًا.</translation>
    </message>
    <message>
        <source>Station name</source>
        <translation>اسم المحطة</translation>
    </message>
    <message>
        <source>Stream address (https://…)</source>
        <translation>عنوان البث (https://…)</translation>
    </message>
    <message>
        <source>Stream address</source>
        <translation>عنوان البث</translation>
    </message>
    <message>
        <source>Trying the stream…</source>
        <translation>جارٍ تجربة البث…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
</context>
<context>
    <name>OwnStationRow</name>
    <message>
        <source>%1, your station, %2, playing</source>
        <translation>%1، محطتك، %2، قيد التشغيل</translation>
    </message>
    <message>
        <source>%1, your station, %2, current station</source>
        <translation>%1، محطتك، %2، المحطة الحالية</translation>
    </message>
    <message>
        <source>%1, your station, %2</source>
        <translation>%1، محطتك، %2</translation>
    </message>
    <message>
        <source>Press Enter to play; Right arrow for Edit and Remove</source>
        <translation>اضغط Enter للتشغيل، والسهم الأيمن للتعديل والإزالة</translation>
    </message>
    <message>
        <source>Your station</source>
        <translation>محطتك</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <translation>تعديل %1</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>إزالة %1</translation>
    </message>
</context>
<context>
    <name>OwnStationsController</name>
    <message>
        <source>This station is no longer in your list</source>
        <translation>لم تعد هذه المحطة في قائمتك</translation>
    </message>
    <message>
        <source>Enter the station&apos;s name</source>
        <translation>أدخل اسم المحطة</translation>
    </message>
    <message>
        <source>This address is already one of your stations</source>
        <translation>هذا العنوان موجود بالفعل ضمن محطاتك</translation>
    </message>
    <message>
        <source>Your list is full: remove a station first</source>
        <translation>قائمتك ممتلئة: أزل محطة أولًا</translation>
    </message>
    <message>
        <source>This address did not play: %1</source>
        <translation>تعذّر تشغيل هذا العنوان: %1</translation>
    </message>
    <message>
        <source>The station could not be saved</source>
        <translation>تعذّر حفظ المحطة</translation>
    </message>
    <message>
        <source>Tavuro Radio stations.m3u</source>
        <translation>محطات Tavuro Radio.m3u</translation>
    </message>
    <message>
        <source>The playlist could not be saved: %1</source>
        <translation>تعذّر حفظ قائمة التشغيل: %1</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n stations to %1</source>
        <translation>
            <numerusform>لم تُصدَّر أي محطة إلى %1</numerusform>
            <numerusform>تم تصدير محطة واحدة إلى %1</numerusform>
            <numerusform>تم تصدير محطتين إلى %1</numerusform>
            <numerusform>تم تصدير %n محطات إلى %1</numerusform>
            <numerusform>تم تصدير %n محطة إلى %1</numerusform>
            <numerusform>تم تصدير %n محطة إلى %1</numerusform>
        </translation>
    </message>
    <message>
        <source>The playlist could not be opened: %1</source>
        <translation>تعذّر فتح قائمة التشغيل: %1</translation>
    </message>
    <message>
        <source>This file is too large to be a playlist</source>
        <translation>هذا الملف أكبر من أن يكون قائمة تشغيل</translation>
    </message>
    <message>
        <source>This playlist has no stations</source>
        <translation>لا تحتوي قائمة التشغيل هذه على محطات</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n stations</source>
        <translation>
            <numerusform>لم تُستورَد أي محطة</numerusform>
            <numerusform>تم استيراد محطة واحدة</numerusform>
            <numerusform>تم استيراد محطتين</numerusform>
            <numerusform>تم استيراد %n محطات</numerusform>
            <numerusform>تم استيراد %n محطة</numerusform>
            <numerusform>تم استيراد %n محطة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entries left out (not web addresses), the first: %1</source>
        <translation>
            <numerusform>لم يُستبعد أي إدخال: %1</numerusform>
            <numerusform>استُبعد إدخال واحد (ليس عنوان ويب): %1</numerusform>
            <numerusform>استُبعد إدخالان (ليسا عنواني ويب)، الأول: %1</numerusform>
            <numerusform>استُبعدت %n إدخالات (ليست عناوين ويب)، الأول: %1</numerusform>
            <numerusform>استُبعد %n إدخالًا (ليست عناوين ويب)، الأول: %1</numerusform>
            <numerusform>استُبعد %n إدخال (ليست عناوين ويب)، الأول: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n did not fit: your list is full</source>
        <translation>
            <numerusform>لم يتبقَّ شيء: قائمتك ممتلئة</numerusform>
            <numerusform>واحدة لم تتسع: قائمتك ممتلئة</numerusform>
            <numerusform>اثنتان لم تتسعا: قائمتك ممتلئة</numerusform>
            <numerusform>%n لم تتسع: قائمتك ممتلئة</numerusform>
            <numerusform>%n لم تتسع: قائمتك ممتلئة</numerusform>
            <numerusform>%n لم تتسع: قائمتك ممتلئة</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n could not be saved: %1</source>
        <translation>
            <numerusform>لم يتعذّر حفظ أي شيء: %1</numerusform>
            <numerusform>تعذّر حفظ واحدة: %1</numerusform>
            <numerusform>تعذّر حفظ اثنتين: %1</numerusform>
            <numerusform>تعذّر حفظ %n: %1</numerusform>
            <numerusform>تعذّر حفظ %n: %1</numerusform>
            <numerusform>تعذّر حفظ %n: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>only the first %1 entries were read</source>
        <translation>قُرئت أول %1 إدخالات فقط</translation>
    </message>
    <message numerus="yes">
        <source>%n were already in your lists</source>
        <translation>
            <numerusform>لا شيء منها كان في قوائمك</numerusform>
            <numerusform>واحدة كانت في قوائمك مسبقًا</numerusform>
            <numerusform>اثنتان كانتا في قوائمك مسبقًا</numerusform>
            <numerusform>%n كانت في قوائمك مسبقًا</numerusform>
            <numerusform>%n كانت في قوائمك مسبقًا</numerusform>
            <numerusform>%n كانت في قوائمك مسبقًا</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>OwnStationsSection</name>
    <message>
        <source>Your stations</source>
        <translation>محطاتك</translation>
    </message>
    <message>
        <source>Add a station of your own</source>
        <translation>أضف محطة خاصة بك</translation>
    </message>
</context>
<context>
    <name>PlayerControls</name>
    <message>
        <source>Stop</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>جارٍ التحميل</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>إيقاف مؤقت</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>إلغاء الكتم</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>كتم الصوت</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>إيقاف التسجيل</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>تسجيل</translation>
    </message>
</context>
<context>
    <name>PlayerScreen</name>
    <message>
        <source>Now Playing</source>
        <translation>يُبث الآن</translation>
    </message>
    <message>
        <source>Stops in %1</source>
        <translation>يتوقف بعد %1</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>المشغّل</translation>
    </message>
    <message>
        <source>Close player</source>
        <translation>إغلاق المشغّل</translation>
    </message>
    <message>
        <source>Sleep timer, %1</source>
        <translation>مؤقت النوم، %1</translation>
    </message>
    <message>
        <source>Sleep timer</source>
        <translation>مؤقت النوم</translation>
    </message>
    <message>
        <source>Cancel timer</source>
        <translation>إلغاء المؤقت</translation>
    </message>
    <message>
        <source>Song history</source>
        <translation>سجل الأغاني</translation>
    </message>
    <message>
        <source>Voted</source>
        <translation>تم التصويت</translation>
    </message>
    <message>
        <source>Vote</source>
        <translation>تصويت</translation>
    </message>
    <message>
        <source>Thanks for voting!</source>
        <translation>شكرًا على تصويتك!</translation>
    </message>
    <message>
        <source>Copy stream address</source>
        <translation>نسخ عنوان البث</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>نسخ الرابط</translation>
    </message>
    <message>
        <source>Stream address copied</source>
        <translation>تم نسخ عنوان البث</translation>
    </message>
    <message>
        <source>Link copied to clipboard!</source>
        <translation>تم نسخ الرابط إلى الحافظة!</translation>
    </message>
    <message>
        <source>Remove from favorites</source>
        <translation>إزالة من المفضلة</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>إضافة إلى المفضلة</translation>
    </message>
    <message>
        <source>Artwork</source>
        <translation>صورة الغلاف</translation>
    </message>
    <message>
        <source>Stream: %1</source>
        <translation>البث: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n دقيقة</numerusform>
            <numerusform>دقيقة واحدة</numerusform>
            <numerusform>دقيقتان</numerusform>
            <numerusform>%n دقائق</numerusform>
            <numerusform>%n دقيقة</numerusform>
            <numerusform>%n دقيقة</numerusform>
        </translation>
    </message>
    <message>
        <source>Recording: %1</source>
        <translation>جارٍ التسجيل: %1</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>جارٍ التسجيل</translation>
    </message>
</context>
<context>
    <name>RecentStationsStrip</name>
    <message>
        <source>Recently played stations</source>
        <translation>المحطات التي شُغّلت مؤخرًا</translation>
    </message>
    <message>
        <source>%1, current station</source>
        <translation>%1، المحطة الحالية</translation>
    </message>
    <message>
        <source>Press Enter to play it</source>
        <translation>اضغط Enter لتشغيلها</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>Recording stopped: the sleep timer ended</source>
        <translation>توقف التسجيل: انتهى مؤقت النوم</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>تسجيل</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>إيقاف التسجيل</translation>
    </message>
    <message>
        <source>Play a station to record it</source>
        <translation>شغّل محطة لتسجيلها</translation>
    </message>
    <message>
        <source>This station&apos;s stream cannot be recorded</source>
        <translation>لا يمكن تسجيل بث هذه المحطة</translation>
    </message>
    <message>
        <source>Recording into %1</source>
        <translation>جارٍ التسجيل في %1</translation>
    </message>
    <message>
        <source>Recording stopped</source>
        <translation>توقف التسجيل</translation>
    </message>
    <message>
        <source>Recording stopped: another station was chosen</source>
        <translation>توقف التسجيل: اختيرت محطة أخرى</translation>
    </message>
    <message>
        <source>Recording stopped with the player</source>
        <translation>توقف التسجيل مع توقف المشغّل</translation>
    </message>
    <message>
        <source>Recordings folder</source>
        <translation>مجلد التسجيلات</translation>
    </message>
</context>
<context>
    <name>RecordingsFolderRow</name>
    <message>
        <source>Recordings folder</source>
        <translation>مجلد التسجيلات</translation>
    </message>
    <message>
        <source>Change…</source>
        <translation>تغيير…</translation>
    </message>
    <message>
        <source>Change recordings folder</source>
        <translation>تغيير مجلد التسجيلات</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>فتح المجلد</translation>
    </message>
    <message>
        <source>Open recordings folder</source>
        <translation>فتح مجلد التسجيلات</translation>
    </message>
</context>
<context>
    <name>SaveProblems</name>
    <message>
        <source>the disk is full</source>
        <translation>القرص ممتلئ</translation>
    </message>
    <message>
        <source>its folder could not be made</source>
        <translation>تعذّر إنشاء مجلده</translation>
    </message>
    <message>
        <source>the folder cannot be written</source>
        <translation>لا يمكن الكتابة في المجلد</translation>
    </message>
    <message>
        <source>Could not save %1: %2</source>
        <translation>تعذّر حفظ %1: %2</translation>
    </message>
    <message>
        <source>your stations</source>
        <translation>محطاتك</translation>
    </message>
    <message>
        <source>your favorites</source>
        <translation>مفضلتك</translation>
    </message>
    <message>
        <source>your votes</source>
        <translation>أصواتك</translation>
    </message>
    <message>
        <source>your settings</source>
        <translation>إعداداتك</translation>
    </message>
    <message>
        <source>the recently played stations</source>
        <translation>المحطات التي شُغّلت مؤخرًا</translation>
    </message>
    <message>
        <source>the song history</source>
        <translation>سجل الأغاني</translation>
    </message>
    <message>
        <source>the stations&apos; volumes</source>
        <translation>مستويات صوت المحطات</translation>
    </message>
</context>
<context>
    <name>SearchScreen</name>
    <message>
        <source>Search</source>
        <translation>بحث</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>Search stations...</source>
        <translation>ابحث عن محطات...</translation>
    </message>
    <message>
        <source>Search stations</source>
        <translation>البحث عن محطات</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>مسح البحث</translation>
    </message>
    <message>
        <source>Search for radio stations</source>
        <translation>ابحث عن محطات راديو</translation>
    </message>
    <message>
        <source>No stations found for &quot;%1&quot;</source>
        <translation>لم يُعثر على محطات لـ &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>نتائج البحث</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>التشغيل</translation>
    </message>
    <message>
        <source>Play on start</source>
        <translation>التشغيل عند البدء</translation>
    </message>
    <message>
        <source>Automatically play last station when app starts</source>
        <translation>تشغيل آخر محطة تلقائيًا عند بدء التطبيق</translation>
    </message>
    <message>
        <source>Even out loudness</source>
        <translation>موازنة مستوى الصوت</translation>
    </message>
    <message>
        <source>Play every station at the same loudness</source>
        <translation>تشغيل كل المحطات بمستوى الصوت نفسه</translation>
    </message>
    <message>
        <source>Keep the computer awake while playing</source>
        <translation>إبقاء الحاسوب مستيقظًا أثناء التشغيل</translation>
    </message>
    <message>
        <source>The computer does not go to sleep while a station plays</source>
        <translation>لا ينتقل الحاسوب إلى وضع السكون أثناء تشغيل محطة</translation>
    </message>
    <message>
        <source>Song notifications</source>
        <translation>إشعارات الأغاني</translation>
    </message>
    <message>
        <source>Show each new song while the window is in the background</source>
        <translation>عرض كل أغنية جديدة عندما تكون النافذة في الخلفية</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>سطح المكتب</translation>
    </message>
    <message>
        <source>Start with Windows</source>
        <translation>البدء مع Windows</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>البدء عند تسجيل الدخول</translation>
    </message>
    <message>
        <source>Launch app when Windows starts</source>
        <translation>تشغيل التطبيق عند بدء Windows</translation>
    </message>
    <message>
        <source>Launch app when you log in</source>
        <translation>تشغيل التطبيق عند تسجيل دخولك</translation>
    </message>
    <message>
        <source>Minimize to tray</source>
        <translation>التصغير إلى علبة النظام</translation>
    </message>
    <message>
        <source>Minimize to system tray instead of taskbar</source>
        <translation>التصغير إلى علبة النظام بدلًا من شريط المهام</translation>
    </message>
    <message>
        <source>Close to tray</source>
        <translation>الإغلاق إلى علبة النظام</translation>
    </message>
    <message>
        <source>Minimize to tray when closing window</source>
        <translation>التصغير إلى علبة النظام عند إغلاق النافذة</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>البيانات</translation>
    </message>
    <message>
        <source>Clear favorites</source>
        <translation>مسح المفضلة</translation>
    </message>
    <message>
        <source>Remove all favorite stations</source>
        <translation>إزالة كل المحطات المفضلة</translation>
    </message>
    <message>
        <source>About</source>
        <translation>حول</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>الإصدار</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>الخادم</translation>
    </message>
    <message>
        <source>Made by</source>
        <translation>من تطوير</translation>
    </message>
    <message>
        <source>Clear favorites?</source>
        <translation>مسح المفضلة؟</translation>
    </message>
    <message>
        <source>This will remove all stations from your favorites list. This action cannot be undone.</source>
        <translation>سيؤدي هذا إلى إزالة كل المحطات من قائمة مفضلتك. لا يمكن التراجع عن هذا الإجراء.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>مسح</translation>
    </message>
    <message>
        <source>Favorites cleared</source>
        <translation>تم مسح المفضلة</translation>
    </message>
    <message>
        <source>Open-source licences</source>
        <translation>تراخيص البرمجيات مفتوحة المصدر</translation>
    </message>
    <message>
        <source>The software this app is built with, and its licences</source>
        <translation>البرمجيات التي بُني بها هذا التطبيق وتراخيصها</translation>
    </message>
</context>
<context>
    <name>SongFile</name>
    <message>
        <source>Too many files of the same name</source>
        <translation>ملفات كثيرة جدًا بالاسم نفسه</translation>
    </message>
</context>
<context>
    <name>SongFileName</name>
    <message>
        <source>Recording</source>
        <translation>جارٍ التسجيل</translation>
    </message>
    <message>
        <source>(partial)</source>
        <translation>(جزئي)</translation>
    </message>
</context>
<context>
    <name>SortChip</name>
    <message>
        <source>Sort: %1</source>
        <translation>الترتيب: %1</translation>
    </message>
</context>
<context>
    <name>SoundOutput</name>
    <message>
        <source>%1 is not connected: playing on the system default</source>
        <translation>%1 غير متصل: يجري التشغيل على المخرج الافتراضي للنظام</translation>
    </message>
    <message>
        <source>Playing on %1 again</source>
        <translation>يجري التشغيل على %1 مجددًا</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>الافتراضي للنظام</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1 (غير متصل)</translation>
    </message>
</context>
<context>
    <name>SoundOutputRow</name>
    <message>
        <source>Sound output</source>
        <translation>مخرج الصوت</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>Internet Radio Player</source>
        <translation>مشغّل راديو الإنترنت</translation>
    </message>
</context>
<context>
    <name>StationList</name>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>No stations found</source>
        <translation>لم يُعثر على محطات</translation>
    </message>
    <message>
        <source>Stations</source>
        <translation>المحطات</translation>
    </message>
</context>
<context>
    <name>StationTile</name>
    <message>
        <source>%1, playing</source>
        <translation>%1، قيد التشغيل</translation>
    </message>
    <message>
        <source>%1, current station</source>
        <translation>%1، المحطة الحالية</translation>
    </message>
    <message>
        <source>Thanks for voting!</source>
        <translation>شكرًا على تصويتك!</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>نسخ الرابط</translation>
    </message>
    <message>
        <source>Link copied to clipboard!</source>
        <translation>تم نسخ الرابط إلى الحافظة!</translation>
    </message>
    <message>
        <source>Remove from favorites</source>
        <translation>إزالة من المفضلة</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>إضافة إلى المفضلة</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>نقل</translation>
    </message>
    <message>
        <source>Drag, or press Ctrl+Up or Ctrl+Down, to move this station</source>
        <translation>اسحب أو اضغط Ctrl+Up أو Ctrl+Down لنقل هذه المحطة</translation>
    </message>
</context>
<context>
    <name>StreamAddress</name>
    <message>
        <source>Enter the stream&apos;s address</source>
        <translation>أدخل عنوان البث</translation>
    </message>
    <message>
        <source>This address is too long</source>
        <translation>هذا العنوان طويل جدًا</translation>
    </message>
    <message>
        <source>Enter the whole address, starting with http:// or https://</source>
        <translation>أدخل العنوان كاملًا، بدءًا بـ http:// أو https://</translation>
    </message>
    <message>
        <source>Files on this computer cannot be added: enter a web address (http:// or https://)</source>
        <translation>لا يمكن إضافة ملفات من هذا الحاسوب: أدخل عنوان ويب (http:// أو https://)</translation>
    </message>
    <message>
        <source>Only web addresses (http:// or https://) can be added</source>
        <translation>يمكن إضافة عناوين الويب فقط (http:// أو https://)</translation>
    </message>
    <message>
        <source>This is not a valid web address</source>
        <translation>هذا ليس عنوان ويب صالحًا</translation>
    </message>
</context>
<context>
    <name>StreamRecorder</name>
    <message>
        <source>Recording stopped after 3 hours</source>
        <translation>توقف التسجيل بعد 3 ساعات</translation>
    </message>
    <message>
        <source>Recording stopped: less than 200 MB free on the disk of the recordings folder</source>
        <translation>توقف التسجيل: أقل من 200 ميغابايت متاحة على قرص مجلد التسجيلات</translation>
    </message>
    <message>
        <source>Recording stopped: the file could not be written (%1). What was written is kept, marked partial</source>
        <translation>توقف التسجيل: تعذّرت الكتابة في الملف (%1). ما كُتب محفوظ ومعلَّم بأنه جزئي</translation>
    </message>
    <message>
        <source>Recording stopped: the recordings folder cannot be written (%1)</source>
        <translation>توقف التسجيل: لا يمكن الكتابة في مجلد التسجيلات (%1)</translation>
    </message>
    <message>
        <source>Recording stopped: the stream could not be recorded (%1)</source>
        <translation>توقف التسجيل: تعذّر تسجيل البث (%1)</translation>
    </message>
    <message>
        <source>not an audio stream: %1</source>
        <translation>ليس بث صوت: %1</translation>
    </message>
    <message>
        <source>the stream ended</source>
        <translation>انتهى البث</translation>
    </message>
    <message>
        <source>its playlist names no web stream that can be recorded</source>
        <translation>قائمة تشغيله لا تذكر بثًّا على الويب يمكن تسجيله</translation>
    </message>
    <message>
        <source>its segments are in a format that cannot be recorded</source>
        <translation>مقاطعه بصيغة لا يمكن تسجيلها</translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message>
        <source>Play/Pause</source>
        <translation>تشغيل/إيقاف مؤقت</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>إيقاف</translation>
    </message>
    <message numerus="yes">
        <source>Sleep in %n minutes</source>
        <translation>
            <numerusform>إيقاف بعد %n دقيقة</numerusform>
            <numerusform>إيقاف بعد دقيقة واحدة</numerusform>
            <numerusform>إيقاف بعد دقيقتين</numerusform>
            <numerusform>إيقاف بعد %n دقائق</numerusform>
            <numerusform>إيقاف بعد %n دقيقة</numerusform>
            <numerusform>إيقاف بعد %n دقيقة</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancel sleep timer</source>
        <translation>إلغاء مؤقت النوم</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>إظهار</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>خروج</translation>
    </message>
</context>
<context>
    <name>VolumePopup</name>
    <message>
        <source>Full volume</source>
        <translation>أعلى مستوى للصوت</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>كتم الصوت</translation>
    </message>
</context>
<context>
    <name>VolumeSlider</name>
    <message>
        <source>Mute</source>
        <translation>كتم الصوت</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>إلغاء الكتم</translation>
    </message>
</context>
<context>
    <name>VolumeSliderCompact</name>
    <message>
        <source>Volume</source>
        <translation>مستوى الصوت</translation>
    </message>
</context>
<context>
    <name>VolumeTrackSlider</name>
    <message>
        <source>Volume</source>
        <translation>مستوى الصوت</translation>
    </message>
</context>
<context>
    <name>VoteButton</name>
    <message>
        <source>Vote</source>
        <translation>تصويت</translation>
    </message>
    <message>
        <source>Voted</source>
        <translation>تم التصويت</translation>
    </message>
    <message numerus="yes">
        <source>%n votes</source>
        <translation>
            <numerusform>لا أصوات</numerusform>
            <numerusform>صوت واحد</numerusform>
            <numerusform>صوتان</numerusform>
            <numerusform>%n أصوات</numerusform>
            <numerusform>%n صوتًا</numerusform>
            <numerusform>%n صوت</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VotesNotifier</name>
    <message>
        <source>Failed to vote</source>
        <translation>تعذّر التصويت</translation>
    </message>
</context>
<context>
    <name>WindowsService</name>
    <message>
        <source>● Recording</source>
        <translation>● جارٍ التسجيل</translation>
    </message>
</context>
<context>
    <name>Workspace</name>
    <message>
        <source>Player</source>
        <translation>المشغّل</translation>
    </message>
    <message>
        <source>Nothing playing</source>
        <translation>لا شيء قيد التشغيل</translation>
    </message>
    <message>
        <source>Choose a station to listen to it here.</source>
        <translation>اختر محطة للاستماع إليها هنا.</translation>
    </message>
</context>
</TS>
