/* keylat2: keylat.c extended: WINDOW N KEYS [TIMEOUT_MS [PID]]
   KEYS: letters/digits/';' as themselves, '_' = Space, '|' = Return, '<' '>' '^' '~' = Left Right Up Down.
   Per key: press -> first XDamage of WINDOW (first), release after that, -> last damage before 60 ms quiet (settled).
   Prints: index char first_ms settled_ms */
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>
#include <dirent.h>
static long long cpuOf(int pid){if(pid<=0)return 0;char path[256];snprintf(path,sizeof path,"/proc/%d/task",pid);DIR*dd=opendir(path);if(!dd)return -1;
 long long sum=0;struct dirent*e;while((e=readdir(dd))){if(e->d_name[0]=='.')continue;char p2[512];snprintf(p2,sizeof p2,"%s/%s/schedstat",path,e->d_name);
 FILE*f=fopen(p2,"r");if(f){long long ns;if(fscanf(f,"%lld",&ns)==1)sum+=ns;fclose(f);}}closedir(dd);return sum;}
static double now(void){struct timespec t;clock_gettime(CLOCK_MONOTONIC,&t);return t.tv_sec*1e3+t.tv_nsec/1e6;}
static Display *d; static int dmg_ev; static Damage damage;
static double wait_damage(double ms){double end=now()+ms;for(;;){while(XPending(d)){XEvent ev;XNextEvent(d,&ev);
 if(ev.type==dmg_ev+XDamageNotify){double t=now();XDamageSubtract(d,damage,None,None);XFlush(d);return t;}}
 double left=end-now();if(left<=0)return -1;fd_set s;FD_ZERO(&s);FD_SET(ConnectionNumber(d),&s);
 long us=(long)(left*1000);if(us<1000)us=1000;struct timeval tv={us/1000000,us%1000000};select(ConnectionNumber(d)+1,&s,NULL,NULL,&tv);}}
int main(int argc,char**argv){if(argc<4){fprintf(stderr,"usage: keylat2 WINDOW N KEYS [TIMEOUT_MS]\n");return 2;}
 Window w=strtoul(argv[1],NULL,0);int n=atoi(argv[2]);const char*text=argv[3];double tmo=argc>4?atof(argv[4]):3000;int pid=argc>5?atoi(argv[5]):0;
 d=XOpenDisplay(NULL);if(!d)return 2;int err,ev,er,maj,min;
 if(!XDamageQueryExtension(d,&dmg_ev,&err)||!XTestQueryExtension(d,&ev,&er,&maj,&min)){fprintf(stderr,"no DAMAGE/XTEST\n");return 2;}
 damage=XDamageCreate(d,w,XDamageReportNonEmpty);XSync(d,False);while(wait_damage(300)>=0);
 size_t len=strlen(text);
 for(int i=0;i<n;i++){char c=text[i%len];
  if(c=='*'){wait_damage(1000);while(wait_damage(0)>=0);continue;} /* a pause of a second: no key */
  KeySym ks=c=='_'?XK_space:c=='|'?XK_Return:c==';'?XK_semicolon:c=='<'?XK_Left:c=='>'?XK_Right:c=='^'?XK_Up:c=='~'?XK_Down:(KeySym)c;
  KeyCode kc=XKeysymToKeycode(d,ks);while(wait_damage(0)>=0);
  double t0=now();XTestFakeKeyEvent(d,kc,True,0);XFlush(d);double t1=wait_damage(tmo);
  XTestFakeKeyEvent(d,kc,False,0);XFlush(d);double last=t1,t;
  if(t1<0){while((t=wait_damage(tmo))>=0){last=t;break;}}
  /* settled: no damage for 60 ms and (with PID) the program used < 2 ms CPU in the last 100 ms */
  {double lastD=now();long long c0=cpuOf(pid);double tc=now();
   for(;;){t=wait_damage(20);double tn=now();if(t>=0){last=t;lastD=t;}
    long long c=cpuOf(pid);int cpuQuiet=1;if(pid>0){if(c-c0>2000000){c0=c;tc=tn;cpuQuiet=0;}else if(tn-tc<100)cpuQuiet=0;else{c0=c;tc=tn;}}
    if(tn-lastD>=60&&cpuQuiet)break;if(tn-t0>120000)break;}}
  printf("%d %c %.2f %.2f\n",i,c,t1<0?-1:t1-t0,last<0?-1:last-t0);fflush(stdout);}
 XCloseDisplay(d);return 0;}
