# The driver answers the untranslated English unless told a language; the
# language a player picks on the settings screen is a preference that
# survives a death, and the driver keeps the language it started in.
> text languageButton
= "Language: System"
> type nameText Alex
> press GameManager.OnClickChooseAvatar 1
> press GameManager.OnClickProceed
> call GameManager.OnClickSettings
> call SettingsPanelScript.OnClickLanguage
= "ok"
> pref Language
= "en"
> call SettingsPanelScript.OnClickLanguage
= "ok"
> text languageButton
= "Language: Deutsch"
> pref Language
= "de"
> call GameManager.Die 1
> pref Language
= "de"
> call SettingsPanelScript.OnClickLanguage
= "ok"
> call SettingsPanelScript.OnClickLanguage
= "ok"
> pref Language
= ""
> text languageButton
= "Language: System"
@language de
> text languageButton
= "Sprache: System"
> rowtext weaponContent 0
= "Messer"
@language es
> text languageButton
= "Idioma: del sistema"
