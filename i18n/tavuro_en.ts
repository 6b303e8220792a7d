<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>FilterChip</name>
    <message numerus="yes">
        <source>%n stations</source>
        <translation>
            <numerusform>%n station</numerusform>
            <numerusform>%n stations</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>OwnStationsController</name>
    <message numerus="yes">
        <source>Exported %n stations to %1</source>
        <translation>
            <numerusform>Exported %n station to %1</numerusform>
            <numerusform>Exported %n stations to %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Imported %n stations</source>
        <translation>
            <numerusform>Imported %n station</numerusform>
            <numerusform>Imported %n stations</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entries left out (not web addresses), the first: %1</source>
        <translation>
            <numerusform>%n entry left out (not a web address): %1</numerusform>
            <numerusform>%n entries left out (not web addresses), the first: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n did not fit: your list is full</source>
        <translation>
            <numerusform>%n did not fit: your list is full</numerusform>
            <numerusform>%n did not fit: your list is full</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n could not be saved: %1</source>
        <translation>
            <numerusform>%n could not be saved: %1</numerusform>
            <numerusform>%n could not be saved: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n were already in your lists</source>
        <translation>
            <numerusform>%n was already in your lists</numerusform>
            <numerusform>%n were already in your lists</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PlayerScreen</name>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message numerus="yes">
        <source>Sleep in %n minutes</source>
        <translation>
            <numerusform>Sleep in %n minute</numerusform>
            <numerusform>Sleep in %n minutes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VoteButton</name>
    <message numerus="yes">
        <source>%n votes</source>
        <translation>
            <numerusform>%n vote</numerusform>
            <numerusform>%n votes</numerusform>
        </translation>
    </message>
</context>
</TS>
