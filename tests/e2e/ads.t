# Adverts through the scripted SDK: what the game asks of it, in order, and
# what it does with the events a script reports.

# Start-up: the pause option, the application identifier, one interstitial
# and one rewarded video; no banner.
> adcalls
= ["pause-option on","initialize stand-in-app-0001","interstitial.create stand-in-interstitial-0001","interstitial.load","video.load stand-in-video-0001"]
> log
= ["Start career"]
> get AdMob.o
= true

# The banner test button before any banner exists changes nothing.
> call testing.showbanner
= "ok"
> adcalls
= []
> log
= []
> ad banner loaded
!

# Asking twice with nothing loaded: two lines now, two requests a second
# later, each destroying the one before it.
> call AdMob.show_Interstitial
= "ok"
> call testing.showvideo
= "ok"
> log
= ["Interstitial is not ready yet","Interstitial is not ready yet"]
> adcalls
= ["interstitial.isloaded","interstitial.isloaded"]
> wait 0.99
= "ok"
> adcalls
= []
> wait 0.02
= "ok"
> adcalls
= ["interstitial.destroy","interstitial.create stand-in-interstitial-0001","interstitial.load","interstitial.destroy","interstitial.create stand-in-interstitial-0001","interstitial.load"]

# A loaded interstitial shows; closing it requests the next one at once.
> ad interstitial loaded
= "ok"
> call GameManager.ShowAd
= "ok"
> adcalls
= ["interstitial.isloaded","interstitial.show"]
> ad interstitial opened
= "ok"
# While it is open it covers the game: nothing beneath can be pressed.
> press GameManager.OnClickGenderChange
~ covered by advertPanel
> buttons
= ["Log.Clear"]
> ad interstitial closed
= "ok"
> visible advertPanel
= false
> adcalls
= ["interstitial.destroy","interstitial.create stand-in-interstitial-0001","interstitial.load"]
> log
= ["HandleInterstitialLoaded event received","HandleInterstitialOpened event received","HandleInterstitialClosed event received"]

# A banner that fails is destroyed and requested again after a wait that
# doubles with each failure (5 s, then 10 s); once loaded it shows.
> call AdMob.RequestBanner
= "ok"
> adcalls
= ["banner.create stand-in-banner-0001 320x50 top","banner.load"]
> ad banner failed Request Error: No fill
= "ok"
> log
= ["HandleFailedToReceiveAd event received with message: Request Error: No fill"]
> adcalls
= []
> wait 5
> adcalls
= ["banner.destroy","banner.create stand-in-banner-0001 320x50 top","banner.load"]
> ad banner failed Request Error: No fill
> wait 9
> adcalls
= []
> wait 1
> adcalls
= ["banner.destroy","banner.create stand-in-banner-0001 320x50 top","banner.load"]
> log
> ad banner loaded
= "ok"
> adcalls
= ["banner.show"]
> log
= ["HandleAdLoaded event received"]

# A death, then a video watched to the end: the fixed reward of 50, once,
# whatever amount the network reports. Eleven jobs take the new life down
# to 95 first, so the reward shows below the totals of 150.
> call GameManager.Die 0
= "ok"
> ad interstitial closed
= "ok"
> call JobsPanelScript.OnClickJob1
> call JobsPanelScript.OnClickJob1
> call JobsPanelScript.OnClickJob1
> call JobsPanelScript.OnClickJob1
> call JobsPanelScript.OnClickJob1
> call JobsPanelScript.OnClickJob1
> call JobsPanelScript.OnClickJob1
> call JobsPanelScript.OnClickJob1
> call JobsPanelScript.OnClickJob1
> call JobsPanelScript.OnClickJob1
> call JobsPanelScript.OnClickJob1
> get GameManager.dataNew.health
= 95
> ad video loaded
= "ok"
> adcalls
> log
> press GameManager.WatchVide
= "ok"
> adcalls
= ["video.isloaded","video.show"]
> ad video opened
= "ok"
> ad video started
= "ok"
> ad video rewarded 1000000 coins {0} %s
= "ok"
> get GameManager.dataNew.health
= 145
> get GameManager.dataNew.hunger
= 145
> visible diePanel
= false
# The revived life is back on the office jobs, still under the video until it closes.
> press JobsPanelScript.OnClickBack officeJobsPanel
~ covered by advertPanel
> ad video closed
= "ok"
> press JobsPanelScript.OnClickBack officeJobsPanel
= "ok"
> get GameManager.dataNew.health
= 145
> log
= ["HandleRewardBasedVideoOpened event received","HandleRewardBasedVideoStarted event received","HandleRewardBasedVideoRewarded event received for 1000000 coins {0} %s","HandleRewardBasedVideoClosed event received"]
> ad video rewarded lots coins
!

# A watch press right after a video was shown: not ready, and a new load.
> press GameManager.WatchVide
!
> call GameManager.WatchVide
= "ok"
> log
= ["Reward based video ad is not ready yet"]
> adcalls
= ["video.isloaded","video.load stand-in-video-0001"]

# Closing a video before its reward grants nothing and leaves the death panel.
> call GameManager.Die 1
= "ok"
> call JobsPanelScript.OnClickJob1
> get GameManager.dataNew.health
= 145
> ad video loaded
= "ok"
> press GameManager.WatchVide
= "ok"
> ad video closed
= "ok"
> get GameManager.dataNew.health
= 145
> visible diePanel
= true
> log
~ "HandleRewardBasedVideoClosed event received"

# Every event above was handled on the main thread.
> get AdMob.handlersOffMainThread
= 0
