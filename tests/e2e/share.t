# Share and rate: each press shares once the frame is over; rating opens
# the store app at this app's page; the iOS button does nothing.
> get ShareAndRate.body
= "https://play.google.com/store/apps/details?id=org.lifesim.game"
> get ShareAndRate.subject
= "lifesim"
> type nameText Alex
> press GameManager.OnClickChooseAvatar 1
> press GameManager.OnClickProceed
> press Tutorial.OnClick
> press Tutorial.OnClick
> press Tutorial.OnClick
> press GameManager.OnClickSettings
> clicks
= 3
> press ShareAndRate.OnAndroidTextSharingClick
= "ok"
> press ShareAndRate.OnAndroidTextSharingClick
= "ok"
> shares
= []
> frame
> shares
= [{"subject":"lifesim","text":"https://play.google.com/store/apps/details?id=org.lifesim.game","title":"Share Via"},{"subject":"lifesim","text":"https://play.google.com/store/apps/details?id=org.lifesim.game","title":"Share Via"}]
> press ShareAndRate.RateUs
= "ok"
> opened
= ["market://details?id=org.lifesim.game"]
> call ShareAndRate.OniOSTextSharingClick
= "ok"
> frame
> shares
= []
> opened
= []
> clicks
= 3
